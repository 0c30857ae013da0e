#pragma once

#include <JuceHeader.h>

#include "ui/EraSkins.h"

#include <functional>
#include <vector>

// The artwork of a hardware panel (strip, drawer): its bare surface, the lighting pass, the
// engraved captions and the knob scales, rendered once per era and pixel scale into the shared
// image cache and afterwards only copied to the screen. Controls are never part of it.
namespace tarvo::editor
{
struct PanelCaption
{
    juce::String text;
    float x = 0.0f;
    float y = 0.0f;
};

struct PanelKnobScale
{
    float x = 0.0f; // centre of the knob
    float y = 0.0f;
    juce::StringArray labels;
};

struct PanelArtwork
{
    juce::String name; // cache name: "strip", "drawer"
    std::function<void (juce::Graphics&, const ui::PanelStyle&)> paintSurface;
    std::vector<PanelCaption> captions;
    std::vector<PanelKnobScale> scales;
};

// The picture of the artwork for era at the pixel scale: width x height logical pixels.
juce::Image renderPanelPicture (const PanelArtwork& artwork, int era, float scale, int width, int height);
// Draws the artwork's picture for era into (0, 0, width, height) of g, from the image cache or
// rendered and stored there at g's physical pixel scale.
void paintCachedPanel (juce::Graphics& g, const PanelArtwork& artwork, int era, int width, int height);
// The scale drawn around a panel knob (radius 13, 11 positions, small, no engraving).
void drawPanelKnobScale (juce::Graphics& g, juce::Point<float> centre, const juce::StringArray& labels,
                         const ui::PanelStyle& style);

// The bare surfaces of the 900 x 73 strip and the 900 x 194 drawer.
void paintStripSurface (juce::Graphics& g, const ui::PanelStyle& style);
void paintDrawerSurface (juce::Graphics& g, const ui::PanelStyle& style);
// Their engraved captions.
std::vector<PanelCaption> stripCaptions();
std::vector<PanelCaption> drawerCaptions();
} // namespace tarvo::editor
