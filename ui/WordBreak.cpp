/*
 * Breaks each run of non-white-space characters wider than width into newline-joined pieces. Text
 * is split at white space, and each too-wide word goes to brokenWord, which grows a piece one
 * character at a time.
 */
#include "ui/WordBreak.h"

#include "ui/TextLine.h"

namespace tarvo::ui
{
namespace
{
// Pieces of word as wide as fit into width; at least one character each, so a piece always moves on.
juce::String brokenWord (const juce::String& word, const juce::Font& font, float width)
{
    juce::String result, piece;
    for (const auto c : word)
    {
        const auto longer = piece + juce::String::charToString (c);
        // The isNotEmpty check keeps a single character as its own piece even when it alone is
        // wider than width, so the loop always moves on.
        if (piece.isNotEmpty() && textLineWidth (font, longer) > width)
        {
            result << piece << '\n';
            piece = juce::String::charToString (c);
        }
        else
        {
            piece = longer;
        }
    }
    return result + piece;
}
} // namespace

juce::String withLongWordsBroken (const juce::String& text, const juce::Font& font, float width)
{
    juce::String result, word;
    const auto flush = [&]
    {
        result << (textLineWidth (font, word) > width ? brokenWord (word, font, width) : word);
        word.clear();
    };
    for (const auto c : text)
    {
        if (juce::CharacterFunctions::isWhitespace (c))
        {
            flush();
            result << juce::String::charToString (c);
        }
        else
        {
            word << juce::String::charToString (c);
        }
    }
    // The last word has no white space after it, so it is flushed here.
    flush();
    return result;
}
} // namespace tarvo::ui
