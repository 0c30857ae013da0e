#pragma once

// A knob and the shared value bubble bound to a real processor's parameters, on a real (Xvfb)
// desktop window: the events go through the window peer as the system would send them.
#include "processor/TarvoProcessor.h"
#include "tests/support/EventWait.h"
#include "tests/support/ui/UiTestSupport.h"
#include "ui/Knob.h"
#include "ui/ValueBubble.h"

#include <gtest/gtest.h>

#include <memory>

namespace tarvo::test::ui
{
class KnobRig : public testing::Test
{
protected:
    KnobRig()
    {
        content.setSize (400, 300);
        content.addChildComponent (bubble);
    }

    ~KnobRig() override
    {
        window.reset();
        knob.reset();
    }

    // A knob on the parameter centred at (x, y) of the window's content; the window opens here.
    tarvo::ui::Knob& bind (const char* id, float radius = 26.0f, juce::Point<int> centre = { 200, 180 })
    {
        knob = std::make_unique<tarvo::ui::Knob> (parameter (id), &processor.undoManager, radius);
        knob->setCentrePosition (centre);
        knob->bubble = &bubble;
        content.addAndMakeVisible (*knob);
        bubble.toFront (false);
        window = std::make_unique<DesktopWindow> (content);
        return *knob;
    }

    juce::RangedAudioParameter& parameter (const char* id) { return *processor.parameters.getParameter (id); }
    float plain (const char* id) { return processor.parameters.getRawParameterValue (id)->load(); }
    void set (const char* id, float value)
    {
        processor.setPlainValue (id, value);
        processor.beginUndoStep();
    }
    int undoSteps() { return processor.undoManager.getUndoDescriptions().size(); }

    juce::Point<float> knobCentre() const { return knob->getBounds().toFloat().getCentre(); }
    // A vertical drag of the knob by dy pixels (negative is up), starting at its centre.
    void dragBy (float dy, juce::ModifierKeys keys = {})
    {
        window->drag (knobCentre(), knobCentre().translated (0.0f, dy), 8, keys);
    }
    void wheel (float dy, juce::ModifierKeys keys = {}, float dx = 0.0f)
    {
        window->wheel (knobCentre(), dx, dy, keys);
    }
    void ctrlClick() { window->click (knobCentre(), ctrl.withFlags (juce::ModifierKeys::leftButtonModifier)); }

    // Runs the message loop until the bubble has faded fully in (six timer ticks), however loaded
    // the machine is.
    void waitForFullBubble()
    {
        tarvo::test::waitFor ([this] { return bubble.getFadeLevel() >= 1.0f; }, [] { pumpMessages (10); });
    }

    const juce::ModifierKeys shift { juce::ModifierKeys::shiftModifier };
    const juce::ModifierKeys ctrl { juce::ModifierKeys::ctrlModifier };

    TarvoProcessor processor;
    juce::Component content;
    tarvo::ui::ValueBubble bubble;
    std::unique_ptr<tarvo::ui::Knob> knob;
    std::unique_ptr<DesktopWindow> window;
};
} // namespace tarvo::test::ui
