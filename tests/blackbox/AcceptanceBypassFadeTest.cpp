// The host's bypass cross-fades between the processed and the latency-aligned dry sound over
// 20 ms, both ways, without a click.
//
// Instances play the same programme; the host bypasses one of them for a while. Another one gives
// the processed sound p, the input delayed by the reported latency the dry sound d, and the
// bypassed one's output y = p + (d - p) g shows the fade's share g. A bypassed instance's engine
// rests once the fade is done and resumes where it stopped, so the sound it fades back to comes
// from a third instance that skips the same blocks.
//
// 20 ms: at 48 kHz the share climbs 1/960 per sample along 0.5 - 0.5 cos(pi e): it must pass
// one half 480 samples after the switch and the output must be the dry sound, bit for bit, from
// 960 samples after it on. Click-free: from y = (1 - g) p + g d, a step of y is at most the
// larger step of p and d plus |d - p| times the largest step of g, pi / (2 x 960); the output
// never moves by more than that (plus float rounding).
#include "tests/blackbox/AcceptanceSupport.h"

#include <functional>

namespace tarvo::test::acceptance
{
namespace
{
constexpr int kBlock = 256;
constexpr int kFade = 960;   // 20 ms at 48 kHz

struct Played
{
    std::vector<float> y, p, r, d;   // channel 0: bypassed, processed, processed after a rest, dry
};

// Plays the programme block by block through the switched instance (bypassed where bypassed(block)
// is true), the reference (never bypassed) and the resumed one (not called where rests(block)).
template <typename Pattern>
Played play (host::HostedPlugin& switched, host::HostedPlugin& reference, host::HostedPlugin& resumed, int blocks,
             Pattern bypassed, Pattern rests)
{
    const auto input = host::makeDefaultSignal (kRate, (double) (blocks * kBlock) / kRate + 0.01);
    Played out;
    const auto latency = reference.latencySamples();
    juce::AudioBuffer<float> a (2, kBlock), b (2, kBlock), c (2, kBlock);
    for (int block = 0; block < blocks; ++block)
    {
        for (auto* buffer : { &a, &b, &c })
            for (int ch = 0; ch < 2; ++ch)
                buffer->copyFrom (ch, 0, input, ch, block * kBlock, kBlock);
        switched.process (a, nullptr, {}, bypassed (block));
        reference.process (b, nullptr, {}, false);
        if (! rests (block))
            resumed.process (c, nullptr, {}, false);
        for (int i = 0; i < kBlock; ++i)
        {
            const auto t = block * kBlock + i - latency;
            out.y.push_back (a.getSample (0, i));
            out.p.push_back (b.getSample (0, i));
            out.r.push_back (c.getSample (0, i));
            out.d.push_back (t >= 0 ? input.getSample (0, t) : 0.0f);
        }
    }
    return out;
}

double largestStep (const std::vector<float>& x, int from, int to)
{
    double largest = 0.0;
    for (int i = from; i < to; ++i)
        largest = std::max (largest, (double) std::abs (x[(size_t) i] - x[(size_t) i - 1]));
    return largest;
}

// Checks one fade of the output y from one sound to another that starts at sample `start`.
void expectSmoothFade (const std::vector<float>& y, const std::vector<float>& fromSound,
                       const std::vector<float>& toSound, int start)
{
    const auto from = [&] (size_t i) { return fromSound[i]; };
    const auto to = [&] (size_t i) { return toSound[i]; };

    // Before the switch: the old sound exactly; from 960 samples after it on: the new one exactly.
    for (int i = start - kBlock; i < start; ++i)
        ASSERT_EQ (y[(size_t) i], from ((size_t) i)) << "before the switch, sample " << i - start;
    for (int i = start + kFade; i < start + kFade + kBlock; ++i)
        ASSERT_EQ (y[(size_t) i], to ((size_t) i)) << "after the fade, sample " << i - start;

    // Half way after 480 samples: the share, where the two sounds differ enough to read it.
    for (int i = start + 470; i < start + 490; ++i)
    {
        const auto gap = to ((size_t) i) - from ((size_t) i);
        if (std::abs (gap) < 0.05f)
            continue;
        const auto share = (y[(size_t) i] - from ((size_t) i)) / gap;
        const auto e = (i - start + 1) / (double) kFade;
        EXPECT_NEAR (share, 0.5 - 0.5 * std::cos (kPi * e), 2.0e-3) << "sample " << i - start;
    }

    // No click.
    double largestGap = 0.0;
    for (int i = start; i < start + kFade; ++i)
        largestGap = std::max (largestGap, (double) std::abs (to ((size_t) i) - from ((size_t) i)));
    const auto bound = std::max (largestStep (fromSound, start, start + kFade + 1), largestStep (toSound, start, start + kFade + 1))
                       + largestGap * kPi / (2.0 * kFade) + 1.0e-6;
    EXPECT_LE (largestStep (y, start, start + kFade + 1), bound);
}

class BypassFade : public EachFormat {};

TEST_P (BypassFade, TwentyMillisecondsEachWayWithoutAClick)
{
    auto reference = loadBuilt (GetParam());
    auto resumed = loadBuilt (GetParam());
    ASSERT_NE (reference, nullptr);
    ASSERT_NE (resumed, nullptr);
    // Hard compression and a lookahead: the processed sound is far from the dry one and late.
    const auto settings = nominal ({ { "input", 44.0f }, { "ratio4", 1.0f }, { "catch", 1.0f }, { "os", 2.0f } });
    configure (*plugin, settings);
    configure (*reference, settings);
    configure (*resumed, settings);
    for (auto* p : { plugin.get(), reference.get(), resumed.get() })
        ASSERT_TRUE (p->prepare (kRate, kBlock, false));
    ASSERT_GT (reference->latencySamples(), 96);

    // Bypassed from block 20 to block 39; the fade of 960 samples is done within block 23.
    constexpr int on = 20, off = 40, fadeBlocks = (kFade + kBlock - 1) / kBlock;
    const auto played = play (*plugin, *reference, *resumed, 60, std::function<bool (int)> ([] (int block) { return block >= on && block < off; }),
                              std::function<bool (int)> ([] (int block) { return block >= on + fadeBlocks && block < off; }));
    expectSmoothFade (played.y, played.p, played.d, on * kBlock);
    expectSmoothFade (played.y, played.d, played.r, off * kBlock);
}

TARVO_FOR_EACH_FORMAT (BypassFade);
} // namespace
} // namespace tarvo::test::acceptance
