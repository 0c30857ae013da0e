#pragma once

#include <JuceHeader.h>

#include "ui/EraSkins.h"

namespace tarvo::ui
{
// The scale of a knob or rotary switch with face radius around centre: ticks and labels on the
// 270-degree arc. positions labelled steps (0 or less: one per label) with 3 tick intervals each,
// 10 when large (the faceplate's big scale, with longer ticks and bigger numbers); the labels
// spread over the whole arc and an empty one leaves its place blank. With engrave, three
// engraving under-passes in that skin's manner come first.
void drawScale (juce::Graphics& g, juce::Point<float> centre, float radius, const juce::StringArray& labels,
                int positions, bool large, juce::Colour colour, const EraSkin* engrave);

// Where drawScale puts step i of steps (0 .. steps - 1) on the 0..1 dial: spread from one end to
// the other; a lone step sits at the start.
float scaleFraction (int i, int steps);
} // namespace tarvo::ui
