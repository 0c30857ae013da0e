#include "ui/VuMeter.h"

#include "processor/TarvoProcessor.h"
#include "ui/ImageCache.h"
#include "ui/VuDial.h"
#include "ui/VuMeterLayers.h"

#include <array>
#include <cmath>

namespace tarvo::ui
{
namespace
{
constexpr int tickMs = 33;
constexpr int width = 216;
constexpr int height = 196;

// Meter modes of meterMode / meterMode2.
constexpr int modeGainReduction = 0;
constexpr int modeOutputLow = 1; // reads 4 dB below mode 2
constexpr int modeOff = 3;

constexpr std::array<float, 5> kVuCalibrationDb { 0.0f, 4.0f, 8.0f, 10.0f, 14.0f };

constexpr float maxGainReductionDb = 20.0f; // the scale's full travel
constexpr float silenceDb = -100.0f;
constexpr double peakHoldMs = 2000.0;
constexpr float jitterFloorRms = 0.001f;
constexpr float flickerAboveDb = 12.0f;
constexpr float flickerHz = 8.0f;

// Spring and damping of one half tick of the needle.
constexpr float spring = 0.1f;
constexpr float damping = 0.74f;

// Lamp: 1 - e^(-1/12) of the way towards its target per tick.
const float lampStep = 1.0f - std::exp (-1.0f / 12.0f);

// Repaint thresholds: needle degrees, lamp and flicker levels.
constexpr float needleMoved = 0.01f;
constexpr float lampMoved = 0.002f;

const juce::Rectangle<float> windowArea { 19.0f, 19.0f, 178.0f, 141.0f };

juce::Image drawLayer (int w, int h, float scale, void (*painter) (juce::Graphics&))
{
    auto image = blankImage (w, h);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    painter (g);
    return image;
}

// One half tick of the spring-damper; at an end stop the needle stops dead.
void swing (float& x, float& v, float target)
{
    v = (v + spring * (target - x)) * damping;
    x += v;
    if (x < vu::leftStop || x > vu::rightStop)
    {
        x = juce::jlimit (vu::leftStop, vu::rightStop, x);
        v = 0.0f;
    }
}
} // namespace

VuMeter::VuMeter (TarvoProcessor& p) : processor (p)
{
    setSize (width, height);
    needlePos = vu::needleAngle (meterDb());
    startTimer (tickMs);
}

VuMeter::~VuMeter() = default;

void VuMeter::setEra (int newEra)
{
    if (newEra == era)
        return;
    era = newEra;
    dialImage = {};
    repaint();
}

float VuMeter::gainReductionDb() const
{
    return unit == 2 ? processor.unit2GainReductionDb()
                     : processor.grDb.load (std::memory_order_relaxed);
}

float VuMeter::meterDb() const
{
    const auto mode = (unit == 2 ? processor.meterMode2 : processor.meterMode).load (std::memory_order_relaxed);
    if (mode == modeOff)
        return -maxGainReductionDb;
    if (mode == modeGainReduction)
        return -juce::jmin (gainReductionDb(), maxGainReductionDb);

    const auto rms = processor.rmsLevel.load (std::memory_order_relaxed);
    const auto level = rms > 0.0f ? juce::jmax (20.0f * std::log10 (rms), silenceDb) : silenceDb;
    const auto calibration = (size_t) juce::jlimit (0, (int) kVuCalibrationDb.size() - 1,
                                                    processor.vuCalibration.load (std::memory_order_relaxed));
    const auto reference = processor.headroomReferenceDb (unit) + kVuCalibrationDb[calibration];
    return level - reference - (mode == modeOutputLow ? 8.0f : 4.0f) + 4.0f;
}

bool VuMeter::lit() const
{
    return (! isOn || isOn()) && ! processor.bypassActive.load (std::memory_order_relaxed);
}

void VuMeter::timerCallback()
{
    const auto target = vu::needleAngle (meterDb());
    auto x = needlePos;
    auto v = needleVelocity;
    swing (x, v, target);
    swing (x, v, target);

    const auto isLit = lit();
    if (isLit && processor.rmsLevel.load (std::memory_order_relaxed) > jitterFloorRms)
        x = juce::jlimit (vu::leftStop, vu::rightStop, x + (random.nextFloat() - 0.5f) * 0.45f);

    const auto gr = juce::jmin (gainReductionDb(), maxGainReductionDb);
    const auto now = juce::Time::getMillisecondCounterHiRes();
    if (gr > grPeakDb || now - grPeakTimeMs > peakHoldMs)
    {
        grPeakDb = gr;
        grPeakTimeMs = now;
    }

    const auto lamp = lampLevel + lampStep * ((isLit ? 1.0f : 0.0f) - lampLevel);
    auto w = 1.0f;
    if (isLit && gr > flickerAboveDb)
        w = 1.0f + 0.05f * (float) std::sin (now * 0.001 * juce::MathConstants<double>::twoPi * flickerHz);

    const auto visible = std::abs (x - needlePos) > needleMoved || std::abs (lamp - lampLevel) > lampMoved
                         || std::abs (w - wobble) > lampMoved;
    needlePos = x;
    needleVelocity = v;
    lampLevel = lamp;
    wobble = w;
    if (visible)
        repaint();
}

void VuMeter::updateLayers (float physicalScale)
{
    const auto w = juce::jmax (1, juce::roundToInt ((float) width * physicalScale));
    const auto h = juce::jmax (1, juce::roundToInt ((float) height * physicalScale));
    if (glassImage.isNull() || ! juce::approximatelyEqual (physicalScale, imageScale))
    {
        imageScale = physicalScale;
        glassImage = drawLayer (w, h, physicalScale, paintVuGlass);
        dialImage = {};
    }
    if (dialImage.isNull())
        dialImage = drawLayer (w, h, physicalScale, paintVuDial);
}

void VuMeter::paint (juce::Graphics& g)
{
    using vu::colourWithAlpha;
    using vu::radialGlow;

    updateLayers (g.getInternalContext().getPhysicalPixelScaleFactor());
    const auto bounds = getLocalBounds().toFloat();
    g.drawImage (dialImage, bounds);

    {
        juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (windowArea.toNearestInt());
        g.addTransform (juce::AffineTransform::translation (windowArea.getPosition()));
        const auto area = vu::window;

        const auto mode = (unit == 2 ? processor.meterMode2 : processor.meterMode).load (std::memory_order_relaxed);
        if (mode == modeGainReduction)
            vu::drawNeedleLine (g, vu::needleAngle (-grPeakDb), 132.0f, 1.0f, juce::Colour (0xccc0321f));

        juce::Path needle;
        needle.startNewSubPath (vu::pivot);
        needle.lineTo (vu::dialPoint (needlePos, 135.0f));
        g.setColour (juce::Colour (0x3d2a1c05));
        g.strokePath (needle, juce::PathStrokeType (2.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded),
                      juce::AffineTransform::translation (3.2f, 4.6f));
        vu::drawNeedleLine (g, needlePos, 135.0f, 1.5f, juce::Colour (0xff0e0e0e));

        g.setColour (juce::Colour (0xff101010)); // hides the needle's root
        g.fillRect (juce::Rectangle<float> (0.0f, 126.0f, 178.0f, 16.0f));

        radialGlow (g, area, { 89.0f, 148.05f }, 124.6f, 126.9f,
                    { { 0.0f, juce::Colour (0x66ee9d3a) }, { 0.45f, juce::Colour (0x21ee9d3a) },
                      { 0.75f, juce::Colour (0x00ee9d3a) }, { 1.0f, juce::Colour (0x00ee9d3a) } });
        radialGlow (g, area, { 89.0f, 70.5f }, 125.8f, 99.7f,
                    { { 0.0f, juce::Colour (0x00361e06) }, { 0.55f, juce::Colour (0x00361e06) }, { 1.0f, juce::Colour (0x54361e06) } });

        if (lampLevel > 0.001f)
        {
            const auto a = juce::jmin (lampLevel * 0.33f * wobble, 1.0f);
            radialGlow (g, area, { 89.0f, 141.0f }, 106.8f, 98.7f,
                        { { 0.0f, colourWithAlpha (0xfffae6, a) }, { 0.7f, juce::Colour (0x00fffae6) }, { 1.0f, juce::Colour (0x00fffae6) } });
        }
        if (lampLevel < 0.999f)
        {
            g.setColour (colourWithAlpha (0x0b0907, (1.0f - lampLevel) * 0.55f));
            g.fillRect (area);
        }

        constexpr std::array<float, 4> eraTint { 0.45f, 0.25f, 0.1f, 0.0f }; // older eras yellow more
        const auto t = eraTint[(size_t) juce::jlimit (0, 3, era)];
        g.setColour (t > 0.0f ? colourWithAlpha (0x704214, t * 0.28f) : juce::Colour (0x08ffffff));
        g.fillRect (area);
    }

    g.drawImage (glassImage, bounds);
    g.setColour (juce::Colours::black);
    g.drawRoundedRectangle ({ 19.5f, 19.5f, 177.0f, 140.0f }, 2.0f, 1.0f);
}
} // namespace tarvo::ui
