#pragma once

#include <JuceHeader.h>

// The editor draws everything through one component that carries the UI scale. Menus, notices and
// plates opened from anywhere inside it open in that component, so they are drawn at the same
// scale as what they belong to. Message thread only.
namespace tarvo::ui
{
// Marks layer as the component that overlays and menus of its children open in.
void markOverlayLayer (juce::Component& layer);

// The marked layer that holds component (component itself when it is one), or the one directly
// inside component (the editor stands for its content); else component's top-level component.
juce::Component& overlayLayerOf (juce::Component& component);
} // namespace tarvo::ui
