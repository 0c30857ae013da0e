#pragma once

#include "editor/Panel.h"
#include "editor/UnitPicker.h"

#include <memory>

// The 900 x 194 drawer under the strip: side-chain, character and quality / second-unit controls
// in three engraved rows. Controls that only make sense with a second unit are dimmed with a
// tooltip that says why; the LINK knob shows only in Link stereo mode. Message thread only.
namespace tarvo::editor
{
class AdvancedDrawer : public Panel
{
public:
    using UnitPicker = editor::UnitPicker;

    AdvancedDrawer (TarvoProcessor& processor, ui::ValueBubble& bubble);

    // Refreshes enablement, tooltips and the unit picker from "dualUnit" and "unitLink".
    void updateHints();

    void paint (juce::Graphics& g) override;
    void paintBackground (juce::Graphics& g, const ui::PanelStyle& style) override;

    ui::SegmentedControl* era2Selector = nullptr;
    ui::Knob* unitBlendKnob = nullptr;
    juce::Point<float> linkPosition { 762.0f, 30.0f };
    ui::Knob* linkKnob = nullptr;
    ui::Knob* scHpfKnob = nullptr;
    ui::Knob* scHpf2Knob = nullptr;
    UnitPicker unitPicker;
    std::unique_ptr<juce::ParameterAttachment> stereoModeAttachment;
    std::unique_ptr<juce::ParameterAttachment> dualUnitAttachment;
    std::unique_ptr<juce::ParameterAttachment> unitLinkAttachment;

private:
    void showLinkKnob();
};
} // namespace tarvo::editor
