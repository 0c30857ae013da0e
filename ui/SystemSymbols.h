#pragma once

#include <JuceHeader.h>

// Symbols the interface takes from the system face "Segoe UI Symbol" at 12 px: "⟲" (U+27F2) and
// "★" (U+2605). Where that face is not installed (Linux, as a rule) they are drawn as paths of the
// same size, so the picture never depends on which fonts a machine happens to have.
namespace tarvo::ui
{
constexpr juce::juce_wchar anticlockwiseArrow = 0x27f2;
constexpr juce::juce_wchar blackStar = 0x2605;

// Whether "Segoe UI Symbol" is installed (looked up once per process).
bool hasSymbolFace();

// The symbol centred in box in colour, in the system face when present, else as a path.
void drawSystemSymbol (juce::Graphics& g, juce::juce_wchar symbol, juce::Rectangle<float> box, juce::Colour colour);

// The drawn form of the symbol, centred on (0, 0), at the 12-px face's size; empty for others.
juce::Path systemSymbolPath (juce::juce_wchar symbol);
} // namespace tarvo::ui
