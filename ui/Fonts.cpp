#include "ui/Fonts.h"

#include "ui/TypefaceTable.h"

namespace tarvo::ui
{
namespace
{
// Built on first use (thread-safe static initialisation), read-only afterwards, released at exit.
const TypefaceTable& table()
{
    // In the order of Face.
    static const TypefaceTable embedded ({ "BarlowCondensed-SemiBold.ttf", "BarlowCondensed-Bold.ttf",
                                           "BarlowCondensed-Black.ttf", "Barlow-Regular.ttf",
                                           "Barlow-SemiBold.ttf", "Barlow-Bold.ttf", "Marcellus-Regular.ttf",
                                           "BarlowCondensed-Regular.ttf" });
    return embedded;
}
} // namespace

juce::Typeface::Ptr typeface (Face face) { return table().typeface ((int) face); }

juce::Font font (Face face, float size, float tracking) { return table().font ((int) face, size, tracking); }

bool fontHasGlyph (const juce::Font& f, juce::juce_wchar c) { return table().hasGlyph (f, c); }
} // namespace tarvo::ui
