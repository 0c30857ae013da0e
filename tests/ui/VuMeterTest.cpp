// The VU meter on the real processor's meter values: the reading per meter mode, the needle's angle
// and ballistics with its end stops, the peak hold and lamp, the cached layers and a few pixels.
// The meter's timer is stopped and its ticks are run by hand, so nothing depends on timing.
#include "tests/support/ui/UiTestSupport.h"

#include "base/MeterRest.h"
#include "editor/ProcessorMeterSource.h"
#include "processor/TarvoProcessor.h"
#include "ui/VuDial.h"
#include "ui/VuMeter.h"
#include "ui/VuMeterLayers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using tarvo::ui::VuMeter;
using tarvo::ui::vu::needleAngle;

class VuMeterTest : public testing::Test
{
protected:
    std::unique_ptr<VuMeter> makeMeter()
    {
        auto meter = std::make_unique<VuMeter> (meterSource);
        return meter;
    }

    // The linear RMS that reads vu in output mode 2 with the current headroom and calibration 0.
    float rmsReading (float vu, int unit = 1) const
    {
        return std::pow (10.0f, (vu + processor.headroomReferenceDb (unit)) / 20.0f);
    }

    TarvoProcessor processor;
    tarvo::editor::ProcessorMeterSource meterSource { processor };
};

TEST_F (VuMeterTest, NeedleAngleIsLinearInAmplitudeBetweenTheStops)
{
    const std::pair<float, float> angles[] = { { -40.0f, -44.0f }, { -20.0f, -44.0f }, { -10.0f, -29.498f },
                                               { 0.0f, 16.341f }, { 3.0f, 44.0f }, { 12.0f, 44.0f } };
    for (const auto& [vu, degrees] : angles)
        EXPECT_NEAR (needleAngle (vu), degrees, 0.01f) << vu << " VU";
}

TEST_F (VuMeterTest, ReadingFollowsTheUnitsMeterMode)
{
    auto meter = makeMeter();
    processor.grDb = 6.0f;
    processor.rmsLevel = rmsReading (0.0f);

    struct Case
    {
        const char* what;
        int mode, calibration;
        float grDb, rms, vu;
    };
    const Case cases[] = {
        { "gain reduction", 0, 0, 6.0f, 0.1f, -6.0f },
        { "gain reduction beyond the scale", 0, 0, 25.0f, 0.1f, -20.0f },
        { "off", 3, 0, 6.0f, 0.1f, -20.0f },
        { "output at the reference", 2, 0, 0.0f, rmsReading (0.0f), 0.0f },
        { "output, mode 1 reads 4 dB lower", 1, 0, 0.0f, rmsReading (0.0f), -4.0f },
        { "output, calibration +8 dB", 2, 2, 0.0f, rmsReading (0.0f), -8.0f },
        { "output silence", 2, 0, 0.0f, 0.0f, -100.0f - processor.headroomReferenceDb (1) },
    };
    for (const auto& c : cases)
    {
        processor.meterMode = c.mode;
        processor.vuCalibration = c.calibration;
        processor.grDb = c.grDb;
        processor.rmsLevel = c.rms;
        EXPECT_NEAR (meter->meterDb(), c.vu, 0.01f) << c.what;
    }

    processor.meterMode = 0; // unit 2 has its own meter mode
    processor.meterMode2 = 3;
    processor.grDb = 6.0f;
    meter->unit = 2;
    EXPECT_EQ (meter->meterDb(), -20.0f);
}

// The needle swings with inertia but stops dead at its end stops instead of swinging past them.
TEST_F (VuMeterTest, NeedleStopsAtItsEndStopsAndLosesItsSpeedThere)
{
    processor.meterMode = 2;
    processor.rmsLevel = 0.0f;
    auto meter = makeMeter();
    meter->isOn = [] { return false; }; // no jitter: the path is the ballistics alone
    EXPECT_EQ (meter->needleDegrees(), -44.0f); // starts at the current reading

    struct Swing
    {
        const char* what;
        int mode;
        float grDb, rms, stop;
    };
    const Swing swings[] = { { "full output throws it right", 2, 0.0f, 1.0f, 44.0f },
                             { "heavy gain reduction throws it left", 0, 30.0f, 0.5f, -44.0f } };
    for (const auto& s : swings)
    {
        processor.meterMode = s.mode;
        processor.grDb = s.grDb;
        processor.rmsLevel = s.rms;
        bool reachedStop = false;
        for (int tick = 0; tick < 60; ++tick)
        {
            meter->timerCallback();
            const auto x = meter->needleDegrees();
            ASSERT_GE (x, -44.0f) << s.what << ", tick " << tick;
            ASSERT_LE (x, 44.0f) << s.what << ", tick " << tick;
            if (x == s.stop && ! reachedStop)
            {
                reachedStop = true;
                EXPECT_EQ (meter->needleSpeed(), 0.0f) << s.what;
            }
        }
        EXPECT_TRUE (reachedStop) << s.what;
        EXPECT_EQ (meter->needleDegrees(), s.stop) << s.what;
    }

    // With the lamp on the needle jitters on signal, still never past a stop.
    meter->isOn = nullptr;
    for (int tick = 0; tick < 60; ++tick)
    {
        meter->timerCallback();
        ASSERT_GE (meter->needleDegrees(), -44.0f);
    }
}

TEST_F (VuMeterTest, NeedleSettlesOnTheReading)
{
    processor.meterMode = 0;
    processor.grDb = 6.0f;
    auto meter = makeMeter();
    processor.grDb = 3.0f;
    for (int tick = 0; tick < 100; ++tick)
        meter->timerCallback();
    EXPECT_NEAR (meter->needleDegrees(), needleAngle (-3.0f), 0.01f);

    processor.meterMode = 3; // off: rests at the left stop whatever the signal
    processor.rmsLevel = 0.5f;
    for (int tick = 0; tick < 100; ++tick)
        meter->timerCallback();
    // A lit meter with signal jitters its needle (random, up to 0.225 degrees a frame) against the
    // spring: at the stop it stays within about 0.55 degrees of it (measured over 3 million frames).
    EXPECT_GE (meter->needleDegrees(), -44.0f);
    EXPECT_LE (meter->needleDegrees(), -44.0f + 0.75f);
}

// The audio thread wakes the editor only for levels above the meters' rest levels: a meter at rest
// stays there for levels up to them, and levels just above them move it.
TEST_F (VuMeterTest, StaysAtRestUpToTheRestLevelsAndMovesJustAboveThem)
{
    auto meter = makeMeter();
    struct Case
    {
        const char* what;
        int mode;
        float grDb, rms;
        bool moves;
    };
    const Case cases[] = {
        { "output at the rest level", 2, 0.0f, tarvo::restOutputRms, false },
        { "output just above it: the needle trembles", 2, 0.0f, 1.1f * tarvo::restOutputRms, true },
        { "gain reduction at the rest level", 0, tarvo::restGainReductionDb, 0.0f, false },
        { "gain reduction just above it", 0, 1.5f * tarvo::restGainReductionDb, 0.0f, true },
    };
    for (const auto& c : cases)
    {
        processor.meterMode = c.mode;
        processor.grDb = 0.0f;
        processor.rmsLevel = 0.0f;
        for (int tick = 0; tick < 300 && ! meter->isAtRest(); ++tick)
            meter->timerCallback();
        ASSERT_TRUE (meter->isAtRest()) << c.what;

        processor.grDb = c.grDb;
        processor.rmsLevel = c.rms;
        EXPECT_EQ (meter->isAtRest(), ! c.moves) << c.what;
    }
}

TEST_F (VuMeterTest, PeakHoldKeepsTheLargestGainReduction)
{
    auto meter = makeMeter();
    for (const auto gr : { 4.0f, 10.0f, 6.0f, 30.0f, 2.0f })
    {
        processor.grDb = gr;
        meter->timerCallback();
    }
    EXPECT_EQ (meter->heldPeakDb(), 20.0f); // the scale's end
}

TEST_F (VuMeterTest, LampFadesWhenBypassedOrSwitchedOffAndComesBack)
{
    auto meter = makeMeter();
    const auto factor = std::exp (-1.0f / 12.0f);
    processor.bypassActive = true;
    for (int tick = 1; tick <= 24; ++tick)
    {
        meter->timerCallback();
        EXPECT_NEAR (meter->lampBrightness(), std::pow (factor, (float) tick), 1e-4f);
    }

    processor.bypassActive = false;
    meter->isOn = [] { return false; };
    meter->timerCallback();
    EXPECT_LT (meter->lampBrightness(), std::pow (factor, 24.0f));

    meter->isOn = [] { return true; };
    const auto before = meter->lampBrightness();
    meter->timerCallback();
    EXPECT_NEAR (meter->lampBrightness(), before + (1.0f - factor) * (1.0f - before), 1e-5f);
}

TEST_F (VuMeterTest, LayersAreRebuiltOnlyWhenTheyMust)
{
    auto meter = makeMeter();
    tarvo::test::ui::renderComponent (*meter, 1.0f);
    const auto dial = meter->dialLayer();
    const auto glass = meter->glassLayer();
    ASSERT_TRUE (dial.isValid() && glass.isValid());
    EXPECT_EQ (dial.getBounds(), juce::Rectangle<int> (216, 196));

    tarvo::test::ui::renderComponent (*meter, 1.0f);
    EXPECT_EQ (meter->dialLayer(), dial);
    EXPECT_EQ (meter->glassLayer(), glass);

    meter->setEra (3); // a new era: the dial only
    tarvo::test::ui::renderComponent (*meter, 1.0f);
    const auto eraDial = meter->dialLayer();
    EXPECT_NE (eraDial, dial);
    EXPECT_EQ (meter->glassLayer(), glass);

    meter->setEra (3); // the same era again: nothing
    tarvo::test::ui::renderComponent (*meter, 1.0f);
    EXPECT_EQ (meter->dialLayer(), eraDial);

    tarvo::test::ui::renderComponent (*meter, 2.0f); // a new scale: both, at the new size
    EXPECT_NE (meter->dialLayer(), eraDial);
    EXPECT_NE (meter->glassLayer(), glass);
    EXPECT_EQ (meter->dialLayer().getBounds(), juce::Rectangle<int> (432, 392));
    EXPECT_EQ (meter->glassLayer().getBounds(), juce::Rectangle<int> (432, 392));
}

TEST_F (VuMeterTest, BezelAndDarkeningShowInThePicture)
{
    using tarvo::test::ui::pixelNear;
    auto meter = makeMeter();
    const auto lit = tarvo::test::ui::renderComponent (*meter, 1.0f);
    // The bezel's four sides, shaded as lit from above.
    EXPECT_TRUE (pixelNear (lit, 108, 16, juce::Colour (0xff020202), 2));
    EXPECT_TRUE (pixelNear (lit, 199, 90, juce::Colour (0xff111112), 2));
    EXPECT_TRUE (pixelNear (lit, 108, 162, juce::Colour (0xff3a3a3c), 2));
    EXPECT_TRUE (pixelNear (lit, 16, 90, juce::Colour (0xff0b0b0c), 2));

    processor.bypassActive = true;
    for (int tick = 0; tick < 200; ++tick)
        meter->timerCallback();
    const auto dark = tarvo::test::ui::renderComponent (*meter, 1.0f);
    const auto paper = juce::Point<int> (79, 79); // dial paper between the arcs, clear of marks and needle
    const auto litPaper = lit.getPixelAt (paper.x, paper.y);
    const auto darkPaper = dark.getPixelAt (paper.x, paper.y);
    EXPECT_GT (litPaper.getBrightness(), 0.7f);
    EXPECT_LT (darkPaper.getBrightness(), litPaper.getBrightness() * 0.6f);
}
TEST_F (VuMeterTest, MakersMarkSitsOnThePivotAxisAboveTheNeedlesRoot)
{
    const auto mark = tarvo::ui::vuMakerMark().getBounds();
    EXPECT_NEAR (mark.getCentreX(), tarvo::ui::vu::pivot.x, 0.01f);
    EXPECT_TRUE (tarvo::ui::vu::window.contains (mark));
    EXPECT_LT (mark.getBottom(), 126.0f); // the cover over the needle's root starts there
    EXPECT_GT (mark.getWidth(), 5.0f);
}

// Every point of the needle and its shadow at the two angles and between them, inside the window,
// lies in the repainted band; a small move repaints a small part of the window.
TEST_F (VuMeterTest, NeedleSweepCoversTheNeedleAndLittleElse)
{
    const juce::Point<float> windowOrigin { 19.0f, 19.0f }, shadow { 3.2f, 4.6f };
    const std::pair<float, float> moves[] = { { 16.3f, 16.3f }, { 10.0f, 13.0f }, { -44.0f, -40.0f }, { -3.0f, 4.0f }, { 44.0f, 30.0f } };
    for (const auto& [from, to] : moves)
    {
        const auto sweep = VuMeter::needleSweep (from, to);
        for (int step = 0; step <= 10; ++step)
        {
            const auto angle = from + (to - from) * (float) step / 10.0f;
            for (float r = 0.0f; r <= 135.0f; r += 1.0f)
                for (const auto offset : { juce::Point<float>(), shadow })
                {
                    const auto p = tarvo::ui::vu::dialPoint (angle, r) + offset;
                    if (tarvo::ui::vu::window.reduced (0.5f).contains (p))
                    {
                        EXPECT_TRUE (sweep.containsPoint ((p + windowOrigin).toInt())) << from << " -> " << to << " at r " << r << " " << (p + windowOrigin).toString() << " in " << sweep.getBounds().toString();
                    }
                }
        }
        const auto area = [] (const juce::RectangleList<int>& list) {
            int sum = 0;
            for (const auto& r : list)
                sum += r.getWidth() * r.getHeight();
            return sum;
        };
        if (std::abs (to - from) <= 4.0f)
        {
            EXPECT_LT (area (sweep), 178 * 141 / 4) << from << " -> " << to;
        }
    }
}
} // namespace
