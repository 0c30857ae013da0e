#pragma once

#include "editor/LensKey.h"
#include "editor/Panel.h"
#include "editor/StereoModeLabel.h"
#include "ui/MenuLook.h"
#include "ui/ViewGate.h"

#include <functional>
#include <memory>

// The 900 x 73 strip of global switches under the faceplates: AUTO GAIN, COLOR, LEARN (the
// automatic level set), the stereo mode with its menu, the stereo side, DUAL UNIT, UNIT LINK, MIX
// (with its right/side twin) and the ADVANCED key that opens the drawer. Message thread only.
namespace tarvo::editor
{
class Strip : public Panel, private tarvo::ui::GatedTimer
{
public:
    using ModeLabel = StereoModeLabel;

    Strip (TarvoProcessor& processor, ui::ValueBubble& bubble);
    ~Strip() override;

    void toggleLearn();
    void updateStereoLabels();
    void updateUnitLinkEnabled();
    void showStereoModeMenu();
    // Sets "stereoMode" as one complete gesture.
    void setStereoMode (float plainValue);

    // What the ADVANCED key asks for: open or close the drawer (the editor shows or hides it and
    // resizes). The strip has already stored the choice in the processor.
    std::function<void (bool open)> onAdvancedToggled;
    // Shows the drawer's state on the ADVANCED key; called by the editor whenever it opens or
    // closes the drawer.
    void setAdvancedOpen (bool open);

    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    void paintBackground (juce::Graphics& g, const ui::PanelStyle& style) override;

    ui::LampButton* learnLamp = nullptr;
    LensKey unitLinkKey { "UNIT LINK" };
    ModeLabel modeLabel;
    ui::A1MenuLookAndFeel menuLook;
    ui::SegmentedControl* sideSelector = nullptr;
    ui::Knob* mixKnob = nullptr;
    ui::Knob* sideMixKnob = nullptr;
    std::unique_ptr<juce::ParameterAttachment> stereoModeAttachment;
    std::unique_ptr<juce::ParameterAttachment> stereoEditAttachment;
    std::unique_ptr<juce::ButtonParameterAttachment> unitLinkAttachment;
    std::unique_ptr<juce::ParameterAttachment> dualUnitAttachment;
    ui::LampButton advancedKey;
    bool advancedOpen = false;

private:
    void timerCallback() override;
    void toggleAdvanced();
};
} // namespace tarvo::editor
