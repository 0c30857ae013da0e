// The input sanity test: which samples count as silence, and that the one-pass test finds a single
// such sample wherever it sits in a block.
#include "engine/SampleSanity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace tarvo
{
namespace
{
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST (SampleSanity, OnlySamplesAboveEightyDecibelsOrNotFiniteAreUnusable)
{
    const float usable[] = { 0.0f, -0.0f, 1.0e-40f, 0.5f, -1.0f, 15.85f /* +24 dBFS */, 1.0e4f, -1.0e4f };
    const float unusable[] = { std::nextafter (1.0e4f, kInf), -std::nextafter (1.0e4f, kInf), 1.0e5f, -1.0e30f,
                               std::numeric_limits<float>::max(), kInf, -kInf, kNaN, -kNaN };
    for (const float x : usable)
        EXPECT_FALSE (isUnusable (x)) << x;
    for (const float x : unusable)
        EXPECT_TRUE (isUnusable (x)) << x;
}

TEST (SampleSanity, OnePassFindsASingleBadSampleAnywhereAndZeroesOnlyIt)
{
    for (const int length : { 1, 7, 64, 131 })
        for (const float bad : { 2.0e4f, kNaN, -kInf })
            for (int at = 0; at < length; ++at)
            {
                std::vector<float> block ((size_t) length);
                for (int i = 0; i < length; ++i)
                    block[(size_t) i] = (i % 2 == 0 ? 1.0e4f : -15.85f) * (float) (i + 1) / (float) (length + 1);
                const auto clean = block;
                ASSERT_FALSE (anyUnusable (block.data(), length));
                block[(size_t) at] = bad;
                ASSERT_TRUE (anyUnusable (block.data(), length)) << length << " " << at;

                zeroUnusable (block.data(), length);
                for (int i = 0; i < length; ++i)
                    ASSERT_EQ (block[(size_t) i], i == at ? 0.0f : clean[(size_t) i]) << length << " " << at << " " << i;
            }
}
} // namespace
} // namespace tarvo
