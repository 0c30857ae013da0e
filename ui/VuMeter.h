#pragma once

#include <JuceHeader.h>

#include "ui/LiveClock.h"
#include "ui/MeterSource.h"

#include <functional>
#include <utility>
#include <vector>

// The moving-coil meter of one unit's faceplate (216 x 196): gain reduction or output level in VU,
// a needle with inertia, a backlit paper dial whose lamp dims when the unit's lamp switch is off or
// the plug-in is bypassed, a glass front and a bezel. Reads its meter source on its editor's live
// clock (33 ms) while the needle, the peak hold or the lamp still move; message thread only.
//
// A frame blits layers cached at the device pixel scale, the dial below the needles and the glows,
// the lamp's light and the glass above them, and fills only flat tints live. A moving needle
// repaints only the band it swept; the whole meter repaints only when the lamp's light changes.
namespace tarvo::ui
{
class VuMeter : public juce::Component, public juce::SettableTooltipClient, public tarvo::ui::LiveClock::Part
{
public:
    explicit VuMeter (const MeterSource& source);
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
    // The needle stands at its reading, no peak is held, the lamp has reached its light and
    // neither jitter nor flicker move anything.
    bool isAtRest() const override;
    void paint (juce::Graphics& g) override;
    void parentHierarchyChanged() override { followClockOf (*this); }

    // What a needle of the given length moving between two angles covers, with its shadow, in the
    // meter's coordinates: a few rectangles along its length, clipped to the dial window.
    static juce::RectangleList<int> needleSweep (float fromDegrees, float toDegrees, float length = 135.0f);
    // The dial window: all that a change of the lamp's light or of the meter mode repaints.
    static juce::Rectangle<int> windowBounds();

    float needleDegrees() const { return needlePos; }
    float needleSpeed() const { return needleVelocity; }
    float lampBrightness() const { return lampLevel; }
    float heldPeakDb() const { return grPeakDb; }
    // The cached layers (null before the first paint); a rebuilt layer is a new image.
    const juce::Image& dialLayer() const { return dialImage; }
    const juce::Image& glassLayer() const { return glassImage; }

private:
    // The lamp's light as the front layer draws it: the alpha bytes of the glow and of the dimming.
    struct LampLight
    {
        int glow = 0, dim = 0;
        bool operator== (const LampLight& other) const { return glow == other.glow && dim == other.dim; }
    };

    bool lit() const;
    int meterMode() const;
    float gainReductionDb() const;
    float peakDegrees() const;
    LampLight lampLight() const;
    void updateLayers (float physicalScale);
    const juce::Image& lampLayer (int glowAlpha);
    void paintGlowsLive (juce::Graphics& g, int glowAlpha) const;

    const MeterSource& source;
    int era = 1;
    float needlePos = 0.0f;      // degrees, -44 (left stop) .. +44 (right stop)
    float needleVelocity = 0.0f; // degrees per half tick
    float lampLevel = 1.0f;      // 0..1
    float wobble = 1.0f;         // lamp flicker factor
    float grPeakDb = 0.0f;
    double grPeakTimeMs = 0.0;   // high-resolution millisecond counter
    juce::Random random;
    juce::Image dialImage, glassImage;
    juce::Image warmthImage, shadeImage; // the window's still glows, above the needles
    float imageScale = 0.0f;     // physical pixel scale the layers were made for
    // The lamp's glow on the window by its alpha, newest last: a flickering lamp cycles through a
    // handful of them.
    std::vector<std::pair<int, juce::Image>> lampGlows;
    // What the screen shows (or will after the pending repaint): a change beyond these repaints.
    float shownNeedle = 0.0f, shownPeak = 0.0f;
    int shownMode = -1;
    LampLight shownLight;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VuMeter)
};
} // namespace tarvo::ui
