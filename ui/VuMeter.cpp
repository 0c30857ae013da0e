#include "ui/VuMeter.h"

#include "base/MeterRest.h"
#include "ui/ImageCache.h"
#include "ui/ImagePixels.h"
#include "ui/PixelAlignedImage.h"
#include "ui/VuDial.h"
#include "ui/VuMeterLayers.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tarvo::ui
{
namespace
{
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
constexpr float flickerAboveDb = 12.0f;
constexpr float flickerHz = 8.0f;

// Spring and damping of one half tick of the needle.
constexpr float spring = 0.1f;
constexpr float damping = 0.74f;

// Lamp: 1 - e^(-1/12) of the way towards its target per tick.
const float lampStep = 1.0f - std::exp (-1.0f / 12.0f);

// Repaint threshold in needle degrees (0.02 px at the tip).
constexpr float needleMoved = 0.01f;

const juce::Rectangle<float> windowArea { 19.0f, 19.0f, 178.0f, 141.0f };

constexpr float needleLength = 135.0f;
constexpr float peakLength = 132.0f;
const juce::Point<float> needleShadowOffset { 3.2f, 4.6f };
constexpr float needleReach = 2.0f; // half the widest stroke (the shadow's 2.2) plus a pixel of edge
constexpr int sweepSlices = 3;      // rectangles along the needle's length
constexpr size_t keptLampGlows = 10; // enough for the flicker's cycle of lamp levels

// The window's glows (radial, centre outwards): the lamp's warmth from below and the shade towards
// the edges.
const std::vector<GradientStop> warmthStops { { 0.0f, juce::Colour (0x66ee9d3a) }, { 0.45f, juce::Colour (0x21ee9d3a) },
                                              { 0.75f, juce::Colour (0x00ee9d3a) }, { 1.0f, juce::Colour (0x00ee9d3a) } };
const std::vector<GradientStop> shadeStops { { 0.0f, juce::Colour (0x00361e06) }, { 0.55f, juce::Colour (0x00361e06) }, { 1.0f, juce::Colour (0x54361e06) } };
constexpr juce::uint32 lampRgb = 0xfffae6;      // the lamp's own light
constexpr juce::uint32 dimRgb = 0x0b0907;       // the window darkening as the lamp cools
constexpr juce::uint32 agedPaperRgb = 0x704214; // the yellowing of older eras' paper
const juce::Colour freshPaperSheen { 0x08ffffff }; // the newest era's paper instead
const juce::Colour peakNeedleInk { 0xccc0321f };
const juce::Colour needleShadow { 0x3d2a1c05 };
const juce::Colour needleInk { 0xff0e0e0e };
const juce::Colour needleRootCover { 0xff101010 }; // hides the needle's root

juce::Image drawLayer (int w, int h, float scale, const std::function<void (juce::Graphics&)>& painter)
{
    return paintedImage (w, h, [scale, &painter] (juce::Graphics& g)
    {
        g.addTransform (juce::AffineTransform::scale (scale));
        painter (g);
    });
}

// The elliptical glows over the dial window, in dial coordinates: the lamp's warmth from below, the
// shade towards the edges, and the lamp's own light at an alpha of 0..255.
void paintWarmth (juce::Graphics& g)
{
    vu::radialGlow (g, vu::window, { 89.0f, 148.05f }, 124.6f, 126.9f,
                    warmthStops);
}

void paintShade (juce::Graphics& g)
{
    vu::radialGlow (g, vu::window, { 89.0f, 70.5f }, 125.8f, 99.7f,
                    shadeStops);
}

void paintLampLight (juce::Graphics& g, int alpha)
{
    const auto colour = juce::Colour (lampRgb);
    vu::radialGlow (g, vu::window, { 89.0f, 141.0f }, 106.8f, 98.7f,
                    { { 0.0f, colour.withAlpha ((juce::uint8) alpha) }, { 0.7f, colour }, { 1.0f, colour } });
}

// One of them in an image of the window at the pixel scale.
juce::Image windowGlow (float scale, const std::function<void (juce::Graphics&)>& painter)
{
    const auto w = juce::jmax (1, juce::roundToInt (windowArea.getWidth() * scale));
    const auto h = juce::jmax (1, juce::roundToInt (windowArea.getHeight() * scale));
    return drawLayer (w, h, scale, painter);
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

VuMeter::VuMeter (const MeterSource& meterSource) : source (meterSource)
{
    setSize (width, height);
    needlePos = vu::needleAngle (meterDb());
    shownNeedle = needlePos;
    shownPeak = peakDegrees();
    shownMode = meterMode();
    shownLight = lampLight();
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

int VuMeter::meterMode() const
{
    return source.meterMode (unit);
}

float VuMeter::peakDegrees() const { return vu::needleAngle (-grPeakDb); }

// At the rest level and below the needle stands at 0, as the editor is not woken for less.
float VuMeter::gainReductionDb() const
{
    const auto gr = source.gainReductionDb (unit);
    return gr > tarvo::restGainReductionDb ? gr : 0.0f;
}

float VuMeter::meterDb() const
{
    const auto mode = meterMode();
    if (mode == modeOff)
        return -maxGainReductionDb;
    if (mode == modeGainReduction)
        return -juce::jmin (gainReductionDb(), maxGainReductionDb);

    const auto rms = source.outputRms();
    const auto level = rms > tarvo::restOutputRms ? 20.0f * std::log10 (rms) : silenceDb; // rest reads as silence
    const auto calibration = (size_t) juce::jlimit (0, (int) kVuCalibrationDb.size() - 1, source.vuCalibration());
    const auto reference = source.headroomReferenceDb (unit) + kVuCalibrationDb[calibration];
    return level - reference - (mode == modeOutputLow ? 8.0f : 4.0f) + 4.0f;
}

bool VuMeter::lit() const
{
    return (! isOn || isOn()) && ! source.hostBypassed();
}

void VuMeter::timerCallback()
{
    const auto target = vu::needleAngle (meterDb());
    auto x = needlePos;
    auto v = needleVelocity;
    swing (x, v, target);
    swing (x, v, target);

    const auto isLit = lit();
    if (isLit && source.outputRms() > tarvo::restOutputRms)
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

    needlePos = x;
    needleVelocity = v;
    lampLevel = lamp;
    wobble = w;

    const auto mode = meterMode();
    const auto light = lampLight();
    if (mode != shownMode || ! (light == shownLight))
    {
        shownMode = mode;
        shownLight = light;
        shownNeedle = needlePos;
        shownPeak = peakDegrees();
        repaint (windowBounds()); // the light on the dial, or the peak needle shown or hidden
        return;
    }
    if (std::abs (needlePos - shownNeedle) > needleMoved)
    {
        for (const auto& r : needleSweep (shownNeedle, needlePos))
            repaint (r);
        shownNeedle = needlePos;
    }
    if (mode == modeGainReduction && std::abs (peakDegrees() - shownPeak) > needleMoved)
    {
        for (const auto& r : needleSweep (shownPeak, peakDegrees(), peakLength))
            repaint (r);
        shownPeak = peakDegrees();
    }
}

bool VuMeter::isAtRest() const
{
    const auto target = juce::jlimit (vu::leftStop, vu::rightStop, vu::needleAngle (meterDb()));
    const auto isLit = lit();
    const auto gr = juce::jmin (gainReductionDb(), maxGainReductionDb);
    const auto jitters = isLit && source.outputRms() > tarvo::restOutputRms;
    const auto flickers = isLit && gr > flickerAboveDb;
    const auto lampSettled = std::abs ((isLit ? 1.0f : 0.0f) - lampLevel) < 0.001f; // the light's thresholds
    return std::abs (needlePos - target) <= needleMoved && std::abs (needleVelocity) <= needleMoved * 0.1f
           && grPeakDb <= gr && lampSettled && ! jitters && ! flickers;
}

// The lamp's glows, the dim and both needles are drawn inside the window; a glow blitted at whole
// device pixels may reach one pixel past it.
juce::Rectangle<int> VuMeter::windowBounds() { return windowArea.toNearestInt().expanded (1); }

VuMeter::LampLight VuMeter::lampLight() const
{
    LampLight light;
    if (lampLevel > 0.001f)
        light.glow = vu::colourWithAlpha (lampRgb, juce::jmin (lampLevel * 0.33f * wobble, 1.0f)).getAlpha();
    if (lampLevel < 0.999f)
        light.dim = vu::colourWithAlpha (dimRgb, (1.0f - lampLevel) * 0.55f).getAlpha();
    return light;
}

juce::RectangleList<int> VuMeter::needleSweep (float fromDegrees, float toDegrees, float length)
{
    const auto low = juce::jmin (fromDegrees, toDegrees), high = juce::jmax (fromDegrees, toDegrees);
    juce::RectangleList<int> sweep;
    for (int slice = 0; slice < sweepSlices; ++slice)
    {
        const auto inner = length * (float) slice / (float) sweepSlices;
        const auto outer = length * (float) (slice + 1) / (float) sweepSlices;
        // Rectangle::getUnion skips empty rectangles, and a vertical needle's box has no width.
        const auto first = vu::dialPoint (low, inner);
        auto left = first.x, right = first.x, top = first.y, bottom = first.y;
        for (const auto angle : { low, high, juce::jlimit (low, high, 0.0f) }) // straight up tops an arc through it
            for (const auto radius : { inner, outer })
            {
                const auto p = vu::dialPoint (angle, radius);
                left = juce::jmin (left, p.x), right = juce::jmax (right, p.x);
                top = juce::jmin (top, p.y), bottom = juce::jmax (bottom, p.y);
            }
        const auto box = juce::Rectangle<float>::leftTopRightBottom (left, top, right + needleShadowOffset.x, bottom + needleShadowOffset.y)
                             .expanded (needleReach) + windowArea.getPosition();
        const auto inWindow = box.getSmallestIntegerContainer().getIntersection (windowArea.toNearestInt());
        if (! inWindow.isEmpty())
            sweep.add (inWindow);
    }
    return sweep;
}

void VuMeter::updateLayers (float physicalScale)
{
    const auto w = juce::jmax (1, juce::roundToInt ((float) width * physicalScale));
    const auto h = juce::jmax (1, juce::roundToInt ((float) height * physicalScale));
    if (glassImage.isNull() || ! juce::approximatelyEqual (physicalScale, imageScale))
    {
        imageScale = physicalScale;
        glassImage = drawLayer (w, h, physicalScale, paintVuGlass);
        warmthImage = windowGlow (physicalScale, paintWarmth);
        shadeImage = windowGlow (physicalScale, paintShade);
        lampGlows.clear();
        dialImage = {};
    }
    if (dialImage.isNull())
        dialImage = drawLayer (w, h, physicalScale, paintVuDial);
}

const juce::Image& VuMeter::lampLayer (int glowAlpha)
{
    for (auto it = lampGlows.begin(); it != lampGlows.end(); ++it)
        if (it->first == glowAlpha)
        {
            std::rotate (it, it + 1, lampGlows.end()); // newest last
            return lampGlows.back().second;
        }

    if (lampGlows.size() >= keptLampGlows)
        lampGlows.erase (lampGlows.begin());
    lampGlows.emplace_back (glowAlpha, windowGlow (imageScale, [glowAlpha] (juce::Graphics& g) { paintLampLight (g, glowAlpha); }));
    return lampGlows.back().second;
}

void VuMeter::paintGlowsLive (juce::Graphics& g, int glowAlpha) const
{
    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (windowArea.toNearestInt());
    g.addTransform (juce::AffineTransform::translation (windowArea.getPosition()));
    paintWarmth (g);
    paintShade (g);
    if (glowAlpha > 0)
        paintLampLight (g, glowAlpha);
}

void VuMeter::paint (juce::Graphics& g)
{
    updateLayers (g.getInternalContext().getPhysicalPixelScaleFactor());
    const auto light = lampLight();
    const auto windowOrigin = windowArea.getPosition();

    g.setOpacity (1.0f); // images are drawn at the alpha of the current colour
    drawPixelAligned (g, dialImage, getLocalBounds().toFloat());
    {
        juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (windowArea.toNearestInt());
        g.addTransform (juce::AffineTransform::translation (windowOrigin));

        if (meterMode() == modeGainReduction)
            vu::drawNeedleLine (g, peakDegrees(), peakLength, 1.0f, peakNeedleInk);

        juce::Path needle;
        needle.startNewSubPath (vu::pivot);
        needle.lineTo (vu::dialPoint (needlePos, needleLength));
        g.setColour (needleShadow);
        g.strokePath (needle, juce::PathStrokeType (2.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded),
                      juce::AffineTransform::translation (needleShadowOffset));
        vu::drawNeedleLine (g, needlePos, needleLength, 1.5f, needleInk);

        g.setColour (needleRootCover); // hides the needle's root
        g.fillRect (juce::Rectangle<float> (0.0f, 126.0f, 178.0f, 16.0f));
    }

    if (imageScale < 1.0f)
    {
        paintGlowsLive (g, light.glow); // a reduced snapshot: the window's glows are not pixel aligned there
    }
    else
    {
        drawPixelAligned (g, warmthImage, windowArea);
        drawPixelAligned (g, shadeImage, windowArea);
        if (light.glow > 0)
            drawPixelAligned (g, lampLayer (light.glow), windowArea);
    }

    {
        juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (windowArea.toNearestInt());
        g.addTransform (juce::AffineTransform::translation (windowOrigin));
        if (light.dim > 0)
        {
            g.setColour (juce::Colour (dimRgb).withAlpha ((juce::uint8) light.dim));
            g.fillRect (vu::window);
        }
        constexpr std::array<float, 4> eraTint { 0.45f, 0.25f, 0.1f, 0.0f }; // older eras yellow more
        const auto t = eraTint[(size_t) juce::jlimit (0, 3, era)];
        g.setColour (t > 0.0f ? vu::colourWithAlpha (agedPaperRgb, t * 0.28f) : freshPaperSheen);
        g.fillRect (vu::window);
    }

    drawPixelAligned (g, glassImage, getLocalBounds().toFloat());
    g.setColour (juce::Colours::black);
    g.drawRoundedRectangle ({ 19.5f, 19.5f, 177.0f, 140.0f }, 2.0f, 1.0f);
}
} // namespace tarvo::ui
