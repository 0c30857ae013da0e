#pragma once

#include <JuceHeader.h>

#include "ui/ViewGate.h"

#include <functional>

class TarvoProcessor;

// The moving-coil meter of one unit's faceplate (216 x 196): gain reduction or output level in VU,
// a needle with inertia, a backlit paper dial whose lamp dims when the unit's lamp switch is off or
// the plug-in is bypassed, a glass front and a bezel. Reads the processor's meter atomics on a
// 33 ms timer; message thread only.
namespace tarvo::ui
{
class VuMeter : public juce::Component, public juce::SettableTooltipClient, public tarvo::ui::GatedTimer
{
public:
    explicit VuMeter (TarvoProcessor& processor);
    ~VuMeter() override;

    // Whether the unit's lamp switch is on; empty counts as on. Set by the owner.
    std::function<bool()> isOn;
    // Which unit's meter mode and gain reduction are shown: 1 or 2. Set by the owner.
    int unit = 1;

    // The era 0..3 tints the dial; a new era rebuilds the dial layer at the next paint.
    void setEra (int newEra);
    int getEra() const { return era; }

    // The current reading in VU dB (-20 with the meter off).
    float meterDb() const;

    // One 33 ms step of needle, peak hold, lamp and flicker; repaints when something visibly moved.
    void timerCallback() override;
    void paint (juce::Graphics& g) override;

    float needleDegrees() const { return needlePos; }
    float needleSpeed() const { return needleVelocity; }
    float lampBrightness() const { return lampLevel; }
    float heldPeakDb() const { return grPeakDb; }
    // The cached layers (null before the first paint); a rebuilt layer is a new image.
    const juce::Image& dialLayer() const { return dialImage; }
    const juce::Image& glassLayer() const { return glassImage; }

private:
    bool lit() const;
    float gainReductionDb() const;
    void updateLayers (float physicalScale);

    TarvoProcessor& processor;
    int era = 1;
    float needlePos = 0.0f;      // degrees, -44 (left stop) .. +44 (right stop)
    float needleVelocity = 0.0f; // degrees per half tick
    float lampLevel = 1.0f;      // 0..1
    float wobble = 1.0f;         // lamp flicker factor
    float grPeakDb = 0.0f;
    double grPeakTimeMs = 0.0;   // high-resolution millisecond counter
    juce::Random random;
    juce::Image dialImage, glassImage;
    float imageScale = 0.0f;     // physical pixel scale both layers were made for

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VuMeter)
};
} // namespace tarvo::ui
