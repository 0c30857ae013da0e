// Engine block processing and routing, through Engine::process.

#include "EngineTestSupport.h"

#include "engine/DecibelGain.h"

#include <gtest/gtest.h>

namespace tarvo
{
namespace
{
using namespace tarvo::testing;

// Stops at the first mismatch; b must hold at least a.size() samples.
void expectIdentical (const Stereo& a, const Stereo& b, int from, const std::string& what)
{
    for (int i = from; i < a.size(); ++i)
    {
        ASSERT_EQ (a.left[(size_t) i], b.left[(size_t) i]) << what << ", left sample " << i;
        ASSERT_EQ (a.right[(size_t) i], b.right[(size_t) i]) << what << ", right sample " << i;
    }
}

// Compressing settings with a 2x rate and the lookahead on: every part of the path is busy.
EngineSettings busySettings()
{
    EngineSettings s = settingsAtTestLevels();
    s.inputDb = 30.0f;
    s.oversampling = 1;
    s.catchMs = 0.5f;
    s.main.ratioMask = 4;
    return s;
}

Stereo programme (int n, int seed = 7)
{
    // Left is noise and right is a sine plus half of that noise, so the channels share content yet
    // differ.
    auto left = noise (n, 0.3f, seed);
    auto right = sine (n, 0.5f, 220.0);
    for (int i = 0; i < n; ++i)
        right[(size_t) i] += 0.5f * left[(size_t) i];
    return stereo (std::move (left), std::move (right));
}

TEST (EngineProcess, OneLongBlockEqualsManyShortOnes)
{
    const auto in = programme (8192);
    EngineRunner eight (busySettings(), 512);
    EngineRunner one (busySettings(), 512);
    const auto a = eight.run (in, 512);
    // Both runners are prepared for 512, so 4096-sample blocks exceed the announced size, and the
    // output must still match bit for bit.
    const auto b = one.run (in, 4096);
    expectIdentical (a, b, 0, "4096 vs 8 x 512");

    // Hosts may send blocks larger than announced, or odd sizes.
    EngineRunner odd (busySettings(), 512);
    // 1000 does not divide 8192, so the last block is a short one of 192 samples.
    expectIdentical (a, odd.run (in, 1000), 0, "blocks of 1000");
    EngineRunner big (busySettings(), 4096);
    expectIdentical (a, big.run (in, 4096), 0, "prepared for 4096");
}

TEST (EngineProcess, MonoBlockWritesOnlyItsChannel)
{
    auto s = busySettings();
    s.stereoMode = 2;
    s.stereoSplit = true;
    EngineRunner runner (s);
    // With one channel only the left output is produced; it must carry signal and stay finite.
    runner.numChannels = 1;
    const auto in = programme (2048);
    const auto out = runner.run (in, 512);
    EXPECT_GT (rms (out.left), 0.01);
    EXPECT_TRUE (std::isfinite (rms (out.left)));
}

TEST (EngineProcess, NothingHappensForEmptyBlocks)
{
    Engine engine;
    juce::AudioBuffer<float> buffer (2, 16);
    buffer.clear();
    // Each call returns 0 when there is nothing to process: before prepare, with zero channels,
    // and with zero samples.
    EXPECT_EQ (engine.process (buffer, 2, nullptr), 0.0f);   // not prepared yet
    engine.prepare (kEngineTestRate, 64, busySettings());
    EXPECT_EQ (engine.process (buffer, 0, nullptr), 0.0f);
    juce::AudioBuffer<float> empty (2, 0);
    EXPECT_EQ (engine.process (empty, 2, nullptr), 0.0f);
}

TEST (EngineProcess, DryAddFollowsTheMixFromVoicingFiveOn)
{
    const auto in = programme (4800);
    for (const int voicing : { 4, 5 })
    {
        auto s = busySettings();
        s.main.voicing = voicing;
        s.mix = 0.5f;
        auto withDry = s;
        withDry.dryGainDb = -6.0f;
        EngineRunner plain (s), dry (withDry);
        const auto a = plain.run (in, 512);
        const auto b = dry.run (in, 512);

        // From voicing 5 the added dry is scaled by the mix: at mix 0.5 and -6 dB, k = 0.5 × 0.501
        // ≈ 0.251. Voicing 4 adds the full 0.501.
        const float k = (voicing >= 5 ? 0.5f : 1.0f) * dbToGain (-6.0f);
        const int latency = plain.engine->getLatencySamples();
        // The dry signal comes out delayed by the engine's latency, so the comparison starts there
        // and reads the input latency samples earlier.
        for (int i = latency; i < in.size(); ++i)
            ASSERT_NEAR (b.left[(size_t) i] - a.left[(size_t) i], k * in.left[(size_t) (i - latency)], 1.0e-5f) << voicing << " " << i;
    }
}

TEST (EngineProcess, ClipperBoundsTheOutput)
{
    auto s = gentleSettings();
    // With mix 0 the constant input reaches the clipper unchanged: 10 leaves as about 9.2828, and
    // -5 is under the knee and passes exactly.
    s.mix = 0.0f;
    EngineRunner runner (s);
    const auto out = runner.run (dualMono (std::vector<float> (1024, 10.0f)), 512);
    EXPECT_NEAR (out.left[100], 9.2828f, 2.0e-3f);
    const auto loud = runner.run (dualMono (std::vector<float> (1024, 1000.0f)), 512);
    // Even 1000 stays below the +21 dB ceiling.
    EXPECT_LT (loud.left[100], 11.2202f);
    const auto quiet = runner.run (dualMono (std::vector<float> (1024, -5.0f)), 512);
    EXPECT_EQ (quiet.left[100], -5.0f);
}

// With no gain reduction, delta (what the strips removed, with the wet path's gains divided out)
// is close to silence in every routing, also when unit 2's levels differ from unit 1's.
TEST (EngineProcess, DeltaIsNearSilenceWithoutCompressionInEveryRouting)
{
    struct Routed { const char* name; std::function<void (EngineSettings&)> set; };
    const Routed routings[] = {
        { "single", [] (EngineSettings&) {} },
        { "serial linked", [] (EngineSettings& s) { s.dualUnit = 1; } },
        { "serial unlinked", [] (EngineSettings& s) { s.dualUnit = 1; s.unitsLinked = false; } },
        { "parallel linked", [] (EngineSettings& s) { s.dualUnit = 2; } },
        { "parallel unlinked", [] (EngineSettings& s) { s.dualUnit = 2; s.unitsLinked = false; } },
        { "unit 2 switched out", [] (EngineSettings& s) { s.dualUnit = 1; s.unit2On = false; s.unitsLinked = false; } },
        { "nuke", [] (EngineSettings& s) { s.nukeBlend = 0.5f; } },
        { "split dual mono", [] (EngineSettings& s) { s.stereoMode = 1; s.stereoSplit = true; s.dualUnit = 1; s.unitsLinked = false; } },
        { "split M-S parallel", [] (EngineSettings& s) { s.stereoMode = 2; s.stereoSplit = true; s.dualUnit = 2; } },
    };
    const auto in = stereo (sine (19200, 0.05f, 1000.0), sine (19200, 0.04f, 1500.0));

    for (const auto& r : routings)
    {
        auto s = gentleSettings();
        s.main.ratioMask = 0;          // ratio 1: the strips colour but never reduce
        s.unit2.ratioMask = 0;
        s.side.ratioMask = 0;
        s.side2.ratioMask = 0;
        s.main.era = 1;
        s.era2 = 1;
        // Every unit and side gets its own input and output level, so a normaliser using the wrong
        // stage's gain would leave a static gain in the residual.
        s.outputDb = -4.0f;
        s.input2Db = 6.0f;             // unit 2 driven 6 dB harder than unit 1
        s.output2Db = 5.0f;
        s.sideInputDb = -3.0f;
        s.sideOutputDb = 2.0f;
        s.side2InputDb = 3.0f;
        s.side2OutputDb = -2.0f;
        s.unitBlend = 0.5f;
        s.delta = true;
        r.set (s);
        EngineRunner runner (s);
        const auto out = runner.run (in, 512);
        // Residual level of each channel relative to its input, in dB.
        const double residualDb = toDb (rms (out.left, 9600)) - toDb (rms (in.left, 9600));
        const double residualRightDb = toDb (rms (out.right, 9600)) - toDb (rms (in.right, 9600));
        // What remains is the strips' colour (coupling filters, band limit); a static gain left
        // in would leave -3 dB or more.
        EXPECT_LT (residualDb, -25.0) << r.name;
        EXPECT_LT (residualRightDb, -25.0) << r.name;
    }
}

TEST (EngineProcess, ParallelBlendZeroIsDualUnitOff)
{
    const auto in = programme (9600);
    auto off = busySettings();
    off.dualUnit = 0;
    auto parallel = off;
    parallel.dualUnit = 2;
    // At blend 0 unit 2 must not reach the output at all, even when driven 40 dB harder than unit
    // 1.
    parallel.unitBlend = 0.0f;
    parallel.input2Db = 40.0f;
    parallel.unitsLinked = false;
    EngineRunner a (off), b (parallel);
    expectIdentical (a.run (in, 512), b.run (in, 512), 0, "parallel at blend 0");
    // The identical output is not because unit 2 was skipped: it did reduce gain.
    EXPECT_GT (b.engine->gainReduction2Db, 0.0f);   // unit 2 did run
}

// A role that stops and later runs again starts from a reset strip: after the restart the engine
// sounds exactly like one in which the role never ran before.
TEST (EngineProcess, NukeLayerRestartsFromAResetStrip)
{
    const auto in = programme (4 * 9600);
    const auto nukeSchedule = [] (bool earlyBurst) {
        return [earlyBurst] (int start, EngineSettings& s) {
            // Block start decides the blend: the burst run has nuke at 0.8 for the first 9600
            // samples, both runs have it at 0 until 19200, then both run at 0.6.
            if (start < 9600)
                s.nukeBlend = earlyBurst ? 0.8f : 0.0f;
            else if (start < 2 * 9600)
                s.nukeBlend = 0.0f;
            else
                s.nukeBlend = 0.6f;
        };
    };
    auto s = busySettings();
    s.oversampling = 0;   // no down-sampling filter memory: "nuke 0" is exactly "no nuke"
    EngineRunner fresh (s), restarted (s);
    const auto a = fresh.run (in, 480, nullptr, nukeSchedule (false));
    const auto b = restarted.run (in, 480, nullptr, nukeSchedule (true));
    // The extra 960 samples leave time for the burst run's blend to ramp down to 0.
    expectIdentical (a, b, 9600 + 960, "nuke at 0 after its ramp, then on again");
}

TEST (EngineProcess, UnitTwoRestartsFromAResetStrip)
{
    const auto in = programme (4 * 9600);
    const auto schedule = [] (bool earlyBurst) {
        return [earlyBurst] (int start, EngineSettings& s) {
            // Unit 2 runs in the first 9600 samples only in the burst run, is off in both until
            // 19200, then runs in both; the comparison starts at that restart.
            s.dualUnit = (start < 9600 && earlyBurst) || start >= 2 * 9600 ? 1 : 0;
        };
    };
    auto s = busySettings();
    s.input2Db = 40.0f;
    s.unitsLinked = false;
    EngineRunner fresh (s), restarted (s);
    const auto a = fresh.run (in, 480, nullptr, schedule (false));
    const auto b = restarted.run (in, 480, nullptr, schedule (true));
    expectIdentical (a, b, 2 * 9600, "unit 2 off then on again");
}

TEST (EngineProcess, SplitStereoTreatsEachSideWithItsOwnSettings)
{
    const auto x = noise (19200, 0.3f, 9);
    auto split = busySettings();
    split.catchMs = 0.0f;
    split.stereoMode = 1;
    split.stereoSplit = true;
    // The side starts as a copy of main, then differs in ratio, attack, release, levels and mix.
    split.side = split.main;
    split.side.ratioMask = 15;
    split.side.attackUs = 50.0f;
    split.side.releaseMs = 80.0f;
    split.sideInputDb = 20.0f;
    split.sideOutputDb = -3.0f;
    split.sideMix = 0.7f;

    // Each side against a plain dual-mono engine set up as that side.
    auto left = split;
    // The left reference runs the main settings on both channels; the right reference copies the
    // side settings into the main fields.
    left.stereoSplit = false;
    auto right = left;
    right.main = split.side;
    right.inputDb = split.sideInputDb;
    right.outputDb = split.sideOutputDb;
    right.mix = split.sideMix;

    EngineRunner both (split), leftOnly (left), rightOnly (right);
    const auto out = both.run (dualMono (x), 512);
    const auto expectedLeft = leftOnly.run (dualMono (x), 512);
    const auto expectedRight = rightOnly.run (dualMono (x), 512);
    for (int i = 0; i < (int) x.size(); ++i)
    {
        ASSERT_NEAR (out.left[(size_t) i], expectedLeft.left[(size_t) i], 1.0e-5f) << i;
        ASSERT_NEAR (out.right[(size_t) i], expectedRight.right[(size_t) i], 1.0e-5f) << i;
    }
    // The two sides must differ by more than 1 dB, otherwise matching each reference would prove
    // nothing.
    EXPECT_GT (std::abs (toDb (rms (out.left, 9600)) - toDb (rms (out.right, 9600))), 1.0);
}

TEST (EngineProcess, TopologyCrossFadeLastsTwentyMillisecondsAtTheRunningRate)
{
    // 20 ms at 48 kHz is 960 samples; at index 2 the fade runs at 4x, giving 3840.
    for (const auto& [os, length] : { std::pair { 0, 960 }, std::pair { 2, 3840 } })
    {
        auto s = gentleSettings();
        s.oversampling = os;
        EngineRunner runner (s);
        runner.run (programme (1024), 512);
        runner.settings.stereoMode = 2;   // Link -> M-S
        // update only arms the fade, with the count at -1; the next process call starts it.
        runner.engine->update (runner.settings, false);
        EXPECT_EQ (runner.engine->topologyFadeCount, -1);

        juce::AudioBuffer<float> buffer (2, 100);
        buffer.clear();
        runner.engine->process (buffer, 2, nullptr);
        EXPECT_EQ (runner.engine->topologyFadeLength, length) << os;
        // One 100-host-sample block advances the fade by 100 × 2^os running samples: at index 2,
        // 3840 - 400 = 3440 remain.
        EXPECT_EQ (runner.engine->topologyFadeCount, length - 100 * (1 << os)) << os;
        runner.run (programme (1024), 512);
        // 1024 more host samples are 4096 at 4x, more than the whole fade, so it has ended.
        EXPECT_EQ (runner.engine->topologyFadeCount, 0) << os;
    }
}

TEST (EngineProcess, TopologyChangeDuringACrossFadeWaitsForItsEnd)
{
    EngineRunner runner (gentleSettings());
    runner.run (programme (1024), 512);
    runner.settings.stereoMode = 2;
    runner.run (programme (256), 256);                    // cross-fade running: 960 - 256 left
    runner.settings.main.ratioMask = 8;
    runner.settings.mix = 0.5f;                           // not a key field: applies at once
    runner.engine->update (runner.settings, false);
    // ratioMask is held at its old value while the fade runs, whereas mix takes effect at once.
    EXPECT_EQ (runner.engine->settings.main.ratioMask, 1);
    EXPECT_EQ (runner.engine->settings.mix, 0.5f);
    // The 704 remaining samples end within these 1024; the held ratio then applies and starts a
    // new fade that is still running when the call returns.
    runner.run (programme (1024), 256);                    // the first fade ends, the held change starts its own
    EXPECT_EQ (runner.engine->settings.main.ratioMask, 8);
    EXPECT_GT (runner.engine->topologyFadeCount, 0);
}

TEST (EngineProcess, LookaheadListensToTheExternalSideChain)
{
    auto s = busySettings();
    s.oversampling = 0;
    s.catchMs = 2.0f;
    s.externalSidechain = true;
    EngineRunner runner (s);
    const auto quiet = dualMono (std::vector<float> (2048, 0.0f));
    const auto loudKey = dualMono (sine (2048, 1.0f, 500.0));
    // The main input is silent, so any lookahead reduction can only come from the loud key.
    runner.run (quiet, 512, &loudKey);
    EXPECT_GT (runner.engine->lookahead.grDb[100], 3.0f);
    EXPECT_GT (runner.gainReductions.back(), 3.0f);

    // Without the side chain in use the quiet main input gives no lookahead reduction.
    runner.settings.externalSidechain = false;
    // A second of silence with the side chain off lets the lookahead reduction fall back below
    // 0.01 dB.
    runner.run (dualMono (std::vector<float> (48000, 0.0f)), 512);
    EXPECT_LT (runner.engine->lookahead.grDb[100], 0.01f);
}
} // namespace
} // namespace tarvo
