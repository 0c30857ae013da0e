// Engine latency, the oversampling/lookahead choice in use, and the faded switch.

#include "EngineTestSupport.h"

#include <gtest/gtest.h>

namespace tarvo
{
namespace
{
using namespace tarvo::testing;

struct LatencyCase
{
    int os, render;
    float catchMs;
    bool offline;
};

std::string describe (const LatencyCase& c)
{
    return "os " + std::to_string (c.os) + " render " + std::to_string (c.render) + " catch "
         + std::to_string (c.catchMs) + (c.offline ? " offline" : " realtime");
}

const LatencyCase kLatencyCases[] = {
    { 0, 0, 0.0f, false }, { 1, 0, 0.0f, false }, { 2, 0, 0.0f, false }, { 1, 3, 0.0f, false },
    { 1, 3, 0.0f, true },  { 0, 2, 2.0f, false }, { 0, 2, 2.0f, true },  { 2, 1, 0.5f, true },
};

TEST (EngineLatency, MixZeroIsTheInputDelayedByTheReportedLatency)
{
    const auto in = stereo (noise (6000, 0.5f, 1), noise (6000, 0.5f, 2));
    for (const auto& c : kLatencyCases)
    {
        auto s = gentleSettings();
        s.oversampling = c.os;
        s.renderOversampling = c.render;
        s.catchMs = c.catchMs;
        s.mix = 0.0f;
        EngineRunner runner (s, 512, kEngineTestRate, c.offline);
        const int latency = runner.engine->getLatencySamples();
        const auto out = runner.run (in, 512);

        for (int i = 0; i < in.size(); ++i)
        {
            const float expectedLeft = i >= latency ? in.left[(size_t) (i - latency)] : 0.0f;
            const float expectedRight = i >= latency ? in.right[(size_t) (i - latency)] : 0.0f;
            ASSERT_EQ (out.left[(size_t) i], expectedLeft) << describe (c) << " sample " << i;
            ASSERT_EQ (out.right[(size_t) i], expectedRight) << describe (c) << " sample " << i;
        }
    }
}

// What a host is told before any block has run with a new setting is what the engine then reports,
// at every rate (clamped ones included) and in tracking mode.
TEST (EngineLatency, TheLatencyASettingImpliesIsTheOneThePreparedEngineReports)
{
    for (const double rate : { 44100.0, 96000.0, 2000.0 })
        for (const auto& c : kLatencyCases)
            for (const bool tracking : { false, true })
            {
                auto s = gentleSettings();
                s.oversampling = c.os;
                s.renderOversampling = c.render;
                s.catchMs = c.catchMs;
                s.tracking = tracking;
                EngineRunner runner (s, 256, rate, c.offline);
                EXPECT_EQ (Engine::latencyFor (s, c.offline, rate), runner.engine->getLatencySamples())
                    << describe (c) << " at " << rate << (tracking ? " tracking" : "");
            }
}

// The wet path's delay, found by cross-correlating input and output, is what the host is told.
// The material is noise below about 2 kHz: the half-band IIR filters delay the top octave a
// little more than the rest, and the reported latency is the one of the music's body.
TEST (EngineLatency, MeasuredLatencyOfTheWetPathEqualsTheReportedLatency)
{
    auto x = noise (24000, 0.2f, 3);
    for (int pass = 0; pass < 4; ++pass)
    {
        float state = 0.0f;
        for (auto& v : x)
            v = state += 0.25f * (v - state);   // one-pole low-pass, about 2 kHz at 48 kHz
    }
    for (const auto& c : kLatencyCases)
    {
        auto s = gentleSettings();
        s.oversampling = c.os;
        s.renderOversampling = c.render;
        s.catchMs = c.catchMs;
        s.main.ratioMask = 0;   // colour only: the detector cannot smear the correlation
        EngineRunner runner (s, 512, kEngineTestRate, c.offline);
        const auto out = runner.run (dualMono (x), 512);
        EXPECT_EQ (lagOfBestMatch (x, out.left, 300, 4800), runner.engine->getLatencySamples()) << describe (c);
    }
}

TEST (EngineLatency, PrepareAndTheFirstUpdateStartNoFade)
{
    auto s = gentleSettings();
    s.oversampling = 2;
    s.catchMs = 1.0f;
    s.stereoMode = 2;
    Engine engine;
    engine.prepare (kEngineTestRate, 256, s);
    engine.update (s, false);
    EXPECT_FALSE (engine.switchFade.isFading());
    EXPECT_EQ (engine.topologyFadeCount, 0);
    EXPECT_EQ (engine.oversamplingIndex, 2);
    EXPECT_EQ (engine.lookahead.samples, 96);
    EXPECT_EQ (engine.activeLatency, engine.getLatencySamples());

    // A second prepare with other settings is again a fresh start.
    s.oversampling = 0;
    s.catchMs = 0.0f;
    engine.prepare (44100.0, 128, s);
    engine.update (s, false);
    EXPECT_FALSE (engine.switchFade.isFading());
    EXPECT_EQ (engine.oversamplingIndex, 0);
    EXPECT_EQ (engine.getLatencySamples(), 0);
}

TEST (EngineLatency, SampleRateAndBlockSizeAreKeptInARangeTheEngineSupports)
{
    const auto s = gentleSettings();
    Engine engine;
    engine.prepare (0.0, 0, s);
    EXPECT_EQ (engine.sampleRate, 44100.0);
    EXPECT_EQ (engine.maxBlockSize, 1);
    engine.prepare (std::nan (""), 64, s);
    EXPECT_EQ (engine.sampleRate, 44100.0);
    engine.prepare (4.0e6, 64, s);
    EXPECT_EQ (engine.sampleRate, 768000.0);
    engine.prepare (1000.0, 64, s);
    EXPECT_EQ (engine.sampleRate, 8000.0);

    // At the top of the range the 2 ms lookahead still fits its ring and blocks of any size work.
    auto catchOn = s;
    catchOn.catchMs = 2.0f;
    catchOn.oversampling = 2;
    catchOn.mix = 0.0f;
    EngineRunner runner (catchOn, 1, 768000.0);
    const int latency = runner.engine->getLatencySamples();
    EXPECT_EQ (latency, 1536 + 5);
    const auto in = dualMono (noise (2000, 0.3f, 4));
    const auto out = runner.run (in, 700);
    EXPECT_EQ (out.left[(size_t) latency + 10], in.left[10]);
}

// With mix 0 and a constant input the output is the switch fade's gain envelope.
struct SwitchEnvelope
{
    std::vector<float> gains;
    std::unique_ptr<Engine> engine;
};

SwitchEnvelope switchEnvelope (int blockSize, const std::function<void (int, EngineSettings&)>& change, int length = 4800)
{
    auto s = gentleSettings();
    s.oversampling = 1;
    s.mix = 0.0f;
    EngineRunner runner (s, 512);
    const auto out = runner.run (dualMono (std::vector<float> ((size_t) length, 0.25f)), blockSize, nullptr, change);
    SwitchEnvelope e;
    for (const float y : out.left)
        e.gains.push_back (y / 0.25f);
    e.engine = std::move (runner.engine);
    return e;
}

TEST (EngineSwitch, FadesOutSwitchesAtTheEndOfTheFadeAndFadesIn)
{
    // "2x" -> "4x" at sample 960: 20 ms fade-out, switch, 30 ms fade-in.
    const auto change = [] (int start, EngineSettings& s) { if (start >= 960) s.oversampling = 2; };
    const auto e = switchEnvelope (480, change);

    for (int i = 3; i < 960; ++i)   // after the 3 samples of 2x latency
        ASSERT_EQ (e.gains[(size_t) i], 1.0f) << i;
    EXPECT_EQ (e.gains[960], 1.0f);
    EXPECT_NEAR (e.gains[960 + 480], 0.5f, 1.0e-3f);
    for (int i = 961; i < 1920; ++i)
        ASSERT_LT (e.gains[(size_t) i], e.gains[(size_t) i - 1]) << i;
    EXPECT_EQ (e.gains[1920], 0.0f);                       // the switch, then the rise
    EXPECT_NEAR (e.gains[1920 + 720], 0.5f, 1.0e-3f);
    for (int i = 1921; i < 1920 + 1440; ++i)
        ASSERT_GT (e.gains[(size_t) i], e.gains[(size_t) i - 1]) << i;
    for (int i = 1920 + 1440; i < 4800; ++i)
        ASSERT_EQ (e.gains[(size_t) i], 1.0f) << i;
    EXPECT_EQ (e.engine->oversamplingIndex, 2);
}

TEST (EngineSwitch, SilenceBeforeTheSwitchDoesNotDependOnTheHostBlockSize)
{
    // The request lands with the first host block at or after sample 960; from there on the
    // envelope (fade-out, one silent sample, fade-in) is the same whatever the block size.
    const auto change = [] (int start, EngineSettings& s) { if (start >= 960) s.oversampling = 2; };
    const auto reference = switchEnvelope (480, change, 9600).gains;
    for (const int blockSize : { 1, 64, 100, 700, 1000, 3000 })
    {
        const auto gains = switchEnvelope (blockSize, change, 9600).gains;
        const int requestAt = ((960 + blockSize - 1) / blockSize) * blockSize;
        for (int i = 0; requestAt + i < 9600; ++i)
            ASSERT_EQ (gains[(size_t) (requestAt + i)], reference[(size_t) (960 + i)]) << "block " << blockSize << " at " << i;
    }
}

TEST (EngineSwitch, ChangingBackDuringTheFadeOutTurnsAroundWithoutSwitching)
{
    const auto change = [] (int start, EngineSettings& s) { s.oversampling = start >= 960 && start < 1440 ? 2 : 1; };
    const auto e = switchEnvelope (480, change);

    EXPECT_NEAR (e.gains[1439], e.gains[1440], 0.01f);   // turns at the level reached
    EXPECT_GT (e.gains[1440], 0.45f);
    for (int i = 1441; i < 1920; ++i)
        ASSERT_GT (e.gains[(size_t) i], e.gains[(size_t) i - 1]) << i;
    for (int i = 1920; i < 4800; ++i)
        ASSERT_EQ (e.gains[(size_t) i], 1.0f) << i;
    EXPECT_EQ (e.engine->oversamplingIndex, 1);
    EXPECT_FALSE (e.engine->switchFade.isFading());
}

TEST (EngineSwitch, ANewRequestDuringTheFadeInNeverJumpsBackUp)
{
    // 2x -> 4x (switch at 1920, 30 ms fade-in), then 4x -> 1x half way up the fade-in.
    const auto change = [] (int start, EngineSettings& s) {
        s.oversampling = start < 960 ? 1 : (start < 2640 ? 2 : 0);
    };
    const auto e = switchEnvelope (240, change);
    const float reached = e.gains[2639];
    EXPECT_GT (reached, 0.3f);
    EXPECT_LT (reached, 0.7f);
    for (int i = 2640; i < 3600; ++i)
        ASSERT_LE (e.gains[(size_t) i], reached + 0.01f) << i;   // one fade step at most
    EXPECT_EQ (e.engine->oversamplingIndex, 0);
}

TEST (EngineSwitch, ARenderOnlyChangeInRealtimeIsFadedToo)
{
    // Live 2x stays active; render 8x only raises the reported latency and the pad.
    auto s = gentleSettings();
    s.oversampling = 1;
    s.mix = 0.0f;
    EngineRunner runner (s, 512);
    EXPECT_EQ (runner.engine->getLatencySamples(), 3);

    const auto in = dualMono (noise (9600, 0.3f, 5));
    const auto out = runner.run (in, 512, nullptr, [] (int start, EngineSettings& st) { if (start >= 1024) st.renderOversampling = 3; });
    EXPECT_EQ (runner.engine->getLatencySamples(), 5);
    EXPECT_EQ (runner.engine->activeLatency, 5);
    EXPECT_EQ (runner.engine->padDelay, 2);
    EXPECT_EQ (runner.engine->oversamplingIndex, 1);

    // Faded around the change, then the input delayed by the new latency, sample for sample.
    EXPECT_LT (std::abs (out.left[1024 + 959]), 0.01f);
    for (int i = 1024 + 960 + 960; i < 9600; ++i)
        ASSERT_EQ (out.left[(size_t) i], in.left[(size_t) i - 5]) << i;
}

TEST (EngineSwitch, CatchTimeAloneChangesAtOnceCatchOnIsFaded)
{
    auto s = gentleSettings();
    s.catchMs = 0.5f;
    Engine engine;
    engine.prepare (kEngineTestRate, 512, s);
    s.catchMs = 2.0f;
    engine.update (s, false);
    EXPECT_FALSE (engine.switchFade.isFading());
    EXPECT_EQ (engine.lookahead.window, 96);

    s.catchMs = 0.0f;
    engine.update (s, false);
    EXPECT_TRUE (engine.switchFade.isPending());
    EXPECT_EQ (engine.switchFade.pendingLookahead, 0);
    EXPECT_EQ (engine.lookahead.samples, 96);   // still active until the fade-out ends
}
} // namespace
} // namespace tarvo
