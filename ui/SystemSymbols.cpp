#include "ui/SystemSymbols.h"

namespace tarvo::ui
{
namespace
{
constexpr const char* symbolFaceName = "Segoe UI Symbol";
constexpr float symbolFaceSize = 12.0f;

// A five-pointed star, point up, about as wide as the face's (0.8 em).
juce::Path star()
{
    juce::Path path;
    path.addStar ({}, 5, 1.95f, 5.0f, 0.0f);
    return path;
}

// An open ring with its gap at the top and an arrow head at its left end, turning anticlockwise.
juce::Path anticlockwiseRing()
{
    constexpr float radius = 4.0f;
    const auto pi = juce::MathConstants<float>::pi;
    juce::Path arc;
    arc.addCentredArc (0.0f, 0.0f, radius, radius, 0.0f, 0.2f * pi, 1.8f * pi, true);
    juce::Path path;
    juce::PathStrokeType (1.1f).createStrokedPath (path, arc);

    // The head sits on the ring's end at 1.8 pi (clockwise from the top), pointing along the
    // anticlockwise direction of travel, towards the gap.
    const auto end = juce::Point<float> (0.0f, 0.0f).getPointOnCircumference (radius, 0.2f * pi);
    juce::Path head;
    head.addTriangle (-1.9f, 0.0f, 1.9f, 0.0f, 0.0f, -2.6f);
    head.applyTransform (juce::AffineTransform::rotation (-0.5f * pi + 0.2f * pi).translated (end));
    path.addPath (head);
    return path;
}
} // namespace

bool hasSymbolFace()
{
    static const bool installed = juce::Font::findAllTypefaceNames().contains (symbolFaceName);
    return installed;
}

juce::Path systemSymbolPath (juce::juce_wchar symbol)
{
    switch (symbol)
    {
        case blackStar: return star();
        case anticlockwiseArrow: return anticlockwiseRing();
        default: return {};
    }
}

void drawSystemSymbol (juce::Graphics& g, juce::juce_wchar symbol, juce::Rectangle<float> box, juce::Colour colour)
{
    g.setColour (colour);
    if (hasSymbolFace())
    {
        g.setFont (juce::Font (symbolFaceName, symbolFaceSize, juce::Font::plain));
        g.drawText (juce::String::charToString (symbol), box, juce::Justification::centred, false);
        return;
    }
    g.fillPath (systemSymbolPath (symbol), juce::AffineTransform::translation (box.getCentre()));
}
} // namespace tarvo::ui
