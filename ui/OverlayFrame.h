#pragma once

#include <JuceHeader.h>

#include "ui/Palette.h"

// What the editor's overlays share: the frozen, blurred picture of what lies under them, the
// glass card with its shadow and rims, the small plate key, and the way they open and close.
// Message thread only.
namespace tarvo::ui
{
// The frosted background of an overlay: source rendered at half scale (a quarter of the pixels),
// Gaussian-blurred (kernelSize x kernelSize, radius) and, when saturationGain is not 1, with every
// pixel's saturation multiplied by it (capped at 1). Taken once when an overlay opens.
juce::Image makeBlurredSnapshot (const juce::Component& source, int kernelSize = 19, float radius = 9.0f,
                                 float saturationGain = 1.25f);

// The look of one overlay's card. Colours are ARGB; the sheen end point is absolute.
struct CardStyle
{
    float corner = 10.0f;
    juce::Colour shadowColour { 0xb2000000 };
    float shadowDx = 0.0f, shadowDy = 18.0f, shadowRadius = 40.0f;
    juce::Colour bodyTop { colours::plate::top.withAlpha ((juce::uint8) 0x6b) }, bodyBottom { colours::plate::bottom.withAlpha ((juce::uint8) 0x94) };
    juce::Colour sheenStart { 0x29ffffff };
    juce::Point<float> sheenEnd;
    bool brushed = false;                        // 1-px strips every 3 px and an inner highlight
    juce::Colour strips { 0x04ffffff }, innerHighlight { 0x47ffffff };
    juce::Colour innerRim { 0x1fffffff }, outerRim { colours::shadow::deep };
};

// The background image stretched over area (nothing when it is null).
void paintSnapshot (juce::Graphics& g, const juce::Image& background, juce::Rectangle<float> area);

// An overlay's ground: the background stretched over area, then the veil colour over all of it.
void paintVeiledSnapshot (juce::Graphics& g, const juce::Image& background, juce::Rectangle<float> area,
                          juce::Colour veil);

// The card at card: drop shadow, the unveiled blur redrawn inside it (background stretched over
// overlayArea), body gradient, sheen, optional brushing and inner highlight, inner and outer rim.
void paintCardFrame (juce::Graphics& g, const juce::Image& background, juce::Rectangle<float> overlayArea,
                     juce::Rectangle<float> card, const CardStyle& style);

// One key of a plate (update plate, quick guide, preset metadata plate); primary is the amber
// SAVE style.
void paintPlateKey (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& label, bool hover,
                    bool primary = false);

// Opening protocol: visible child of parent covering it, in front with the keyboard focus. The
// parent does not own it: it deletes itself after dismissal, or goes with deleteOpenOverlays.
void openOverlay (juce::Component& parent, juce::Component& overlay);

// Whether an overlay opened on parent is showing (it hides at once when dismissed).
bool hasOpenOverlay (const juce::Component& parent);

// Deletes the overlays opened on parent that are still its children. The editor and its content
// call it first thing in their destructors, so an overlay left open neither leaks nor outlives
// the objects its callbacks reach.
void deleteOpenOverlays (juce::Component& parent);

// Dismissal: hides overlay now and deletes it from a posted message, so it never deletes itself
// inside its own mouse or key callback. A second call before the message arrives is harmless.
template <typename OverlayType>
void dismissLater (OverlayType& overlay)
{
    overlay.setVisible (false);
    juce::Component::SafePointer<juce::Component> safe (&overlay);
    juce::MessageManager::callAsync ([safe]
    {
        if (auto* still = dynamic_cast<OverlayType*> (safe.getComponent()))
            delete still;
    });
}

// Escape with none of Shift, Ctrl and Alt.
bool isPlainEscape (const juce::KeyPress& key);
} // namespace tarvo::ui
