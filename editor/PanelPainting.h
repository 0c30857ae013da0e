#pragma once

#include <JuceHeader.h>

#include "ui/EraSkins.h"

// Painting shared by the editor's hardware panels (strip, drawer) and its toolbar: the lighting
// pass over a rendered panel picture, the ribbed surface, engraved divider lines and the icon
// glyphs. Message thread only.
namespace tarvo::editor
{
// Lights the first rows rows of image (all rows when rows is negative): two soft warm light bands
// towards the right, a slope from darker at the left to lighter at the right, fading towards the
// bottom. Transparent pixels stay untouched; a single-channel image keeps its values.
void shadePanelImage (juce::Image& image, int rows);

// The ribbed surface: the style's vertical panel gradient over area, then every 3 px from the
// bottom up a dark line (darkAlpha black) with a light line (lightAlpha white) 2 px below it.
void paintRibbedPanel (juce::Graphics& g, juce::Rectangle<float> area, const ui::PanelStyle& style,
                       float lightAlpha, float darkAlpha);

// Engraved dividers: a dark 1-px line with a faint light one under (H) or right of (V) it.
void engravedHLine (juce::Graphics& g, float x, float y, float width);
void engravedVLine (juce::Graphics& g, float x, float y, float height);

// An icon glyph ("⟲", "↶", "↷", "☰", "▾", "▴", "★", "⌕") in colour, centred in area at the given
// text height. The icons are drawn as paths, since the symbol face they were designed in is not
// on every system; any other text is drawn in an embedded face, so nothing ever draws blank.
void drawGlyph (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, const char* utf8Text,
                float height);

// The path of an icon glyph for a text height of 1, its box (0, 0, advance, 1); empty for
// characters without a drawn form.
juce::Path glyphPath (juce::juce_wchar c, float& advance);
} // namespace tarvo::editor
