#pragma once

#include <JuceHeader.h>

#include "editor/KnobTwins.h"
#include "editor/PanelPicture.h"
#include "ui/Buttons.h"
#include "ui/Knob.h"
#include "ui/SegmentedControl.h"

#include <functional>
#include <memory>
#include <vector>

class TarvoProcessor;

namespace tarvo::ui
{
class ValueBubble;
}

// The base of the editor's two full-width hardware panels (the strip and the advanced drawer): it
// makes and owns their knobs, lamps and selectors bound to parameters by id at fixed panel
// coordinates, keeps the engraved captions and knob scales of the artwork, and paints that
// artwork from the shared image cache. Message thread only.
namespace tarvo::editor
{
class Panel : public juce::Component
{
public:
    using Caption = PanelCaption;
    using KnobScale = PanelKnobScale;

    // layoutY: the panel's nominal top in the editor content, for the knobs' lighting only.
    Panel (TarvoProcessor& processor, ui::ValueBubble& bubble, float layoutY);
    ~Panel() override;

    // Paints the bare surface of the panel in the era's style (into the cached picture).
    virtual void paintBackground (juce::Graphics& g, const ui::PanelStyle& style) = 0;

protected:
    ui::Knob& knob (const char* paramId, float x, float y, juce::StringArray labels, const juce::String& tip);
    // A null id leaves the lamp unbound and not toggling: its owner drives it.
    ui::LampButton* lamp (const char* paramId, float x, float y, const juce::String& tip);
    void segmented (const char* paramId, float x, float y, juce::StringArray labels, std::vector<float> widths,
                    const juce::String& tip);
    void paintCachedBackground (juce::Graphics& g, const char* name);

    juce::RangedAudioParameter& parameter (const char* paramId) const;

    TarvoProcessor& processor;
    ui::ValueBubble& bubble;
    float layoutY;
    std::vector<std::unique_ptr<ui::Knob>> knobs;
    std::vector<std::unique_ptr<ui::LampButton>> lamps;
    std::vector<std::unique_ptr<ui::SegmentedControl>> selectors;
    std::vector<std::unique_ptr<juce::ButtonParameterAttachment>> lampAttachments;
    std::vector<Caption> captions;
    std::vector<KnobScale> scales;
    KnobTwins twins; // after the knobs: it closes the twins' gestures before the knobs go
};
} // namespace tarvo::editor
