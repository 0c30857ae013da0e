#include "engine/Lookahead.h"

#include "engine/StaticCurves.h"

#include <gtest/gtest.h>

#include <vector>

namespace tarvo
{
namespace
{
// Unit 1's curve at a threshold of -20 dB, 4:1, hard knee.
const LookaheadCurve kCurve { true, -20.0f, 4.0f, 0.0f };

struct LookaheadFixture : public ::testing::Test
{
    Lookahead lookahead;
    std::vector<float> left, right;

    void SetUp() override { lookahead.prepare (48000.0, 512); }

    void run (int n, const float* const* key = nullptr, const LookaheadCurve& curve = kCurve)
    {
        float* channels[2] = { left.data(), right.data() };
        lookahead.process (channels, 2, n, key, curve);
    }

    void impulseAt (int n, int at, float level)
    {
        left.assign ((size_t) n, 0.0f);
        right.assign ((size_t) n, 0.0f);
        left[(size_t) at] = level;
    }
};

TEST_F (LookaheadFixture, OffPassesTheSignalButRecordsIt)
{
    impulseAt (200, 150, 0.5f);
    run (200);
    EXPECT_EQ (left[150], 0.5f);

    // Switched on later, the delayed signal comes out of real history, not stale ring contents.
    lookahead.samples = 96;
    lookahead.window = 96;
    impulseAt (60, 0, 0.0f);
    run (60);
    for (int i = 0; i < 60; ++i)
        EXPECT_EQ (left[(size_t) i], i == 46 ? 0.5f : 0.0f) << i;   // 200 + 46 - 96 = 150
}

TEST_F (LookaheadFixture, DelaysByTheLookaheadAndDetectsAWindowAhead)
{
    lookahead.samples = 96;
    lookahead.window = 24;
    impulseAt (400, 100, 1.0f);   // 0 dBFS: 20 dB over, 15 dB of reduction at 4:1
    run (400);

    for (int i = 0; i < 400; ++i)
        EXPECT_EQ (left[(size_t) i], i == 196 ? 1.0f : 0.0f) << i;

    const float expected = feedForwardGainReductionDb (0.0f, -20.0f, 4.0f, 0.0f);
    EXPECT_NEAR (expected, 15.0f, 0.01f);
    EXPECT_LT (lookahead.grDb[171], 0.01f);                 // one sample before the window
    EXPECT_NEAR (lookahead.grDb[172], expected, 0.01f);      // 24 samples before the delayed peak
    EXPECT_NEAR (lookahead.grDb[196], expected, 0.01f);      // held while it passes
    EXPECT_NEAR (lookahead.grDb[197], expected, 0.01f);
    EXPECT_LT (lookahead.grDb[300], expected);              // then released (60 ms)
    EXPECT_GT (lookahead.grDb[300], 0.9f * expected);
}

TEST_F (LookaheadFixture, NoReductionWhenUnitOneDoesNotCompress)
{
    lookahead.samples = 96;
    lookahead.window = 96;
    impulseAt (300, 10, 1.0f);
    run (300, nullptr, LookaheadCurve { false, -20.0f, 4.0f, 0.0f });
    for (int i = 0; i < 300; ++i)
        EXPECT_EQ (lookahead.grDb[(size_t) i], 0.0f);
}

TEST_F (LookaheadFixture, ListensToTheExternalSideChainWhenGiven)
{
    lookahead.samples = 96;
    lookahead.window = 96;
    impulseAt (300, 50, 1.0f);                       // loud main signal
    std::vector<float> keyLeft (300, 0.0f), keyRight (300, 0.0f);
    keyRight[200] = 1.0f;                             // key peak elsewhere
    const float* key[2] = { keyLeft.data(), keyRight.data() };
    run (300, key);

    EXPECT_LT (lookahead.grDb[150], 0.01f);           // the main peak is not heard
    EXPECT_NEAR (lookahead.grDb[200], 15.0f, 0.01f);  // the key peak is, right away (window = delay)
    EXPECT_EQ (left[146], 1.0f);                      // the main signal is still delayed
}
} // namespace
} // namespace tarvo
