#include "UnitModelTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

namespace tarvo
{
namespace
{
using namespace tarvo::testing;

// processRun is the per-sample code arranged over a run (in places in two passes), so its output,
// its meter and the whole model record after it match process() sample by sample, bit for bit.
struct RunCase
{
    const char* name;
    UnitSettings settings;
    bool antiAliased;
    bool lookahead;
    std::vector<std::pair<int, float>> replaced;   // input samples replaced by these values
};

UnitSettings with (UnitSettings s, void (*change) (UnitSettings&))
{
    change (s);
    return s;
}

// A loud programme (the engine's default input gain is +24 dB) with a quiet stretch.
std::vector<float> programme (int n, double hz, float amplitude)
{
    std::vector<float> x (static_cast<size_t> (n));
    for (int i = 0; i < n; ++i)
        x[static_cast<size_t> (i)] = (i > n / 2 && i < n / 2 + 300 ? 0.01f : 1.0f) * sineSample (hz, i, kTestRate, amplitude);
    return x;
}

bool sameBits (float a, float b) { return std::memcmp (&a, &b, sizeof (float)) == 0; }

TEST (UnitModelRun, MatchesTheSameSamplesOneByOne)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const UnitSettings plain;
    const RunCase cases[] = {
        { "defaults", plain, true, false, {} },
        { "no anti-aliasing", plain, false, false, {} },
        { "lookahead", plain, true, true, {} },
        { "voicing 4, half link, all buttons", with (plain, [] (UnitSettings& s) { s.voicing = 4; s.link = 0.5f; s.ratioMask = 15; }), true, false, {} },
        { "AE, all buttons", with (plain, [] (UnitSettings& s) { s.era = 3; s.ratioMask = 15; }), true, false, {} },
        { "punch (sample by sample)", with (plain, [] (UnitSettings& s) { s.punch = 0.4f; }), true, false, {} },
        { "voicing 3", with (plain, [] (UnitSettings& s) { s.voicing = 3; }), true, false, {} },
        { "non-finite input", plain, true, false, { { 100, nan }, { 101, 0.5f }, { 230, inf }, { 700, -inf } } },
        { "huge input", plain, true, false, { { 150, 3.0e38f }, { 151, -3.0e38f }, { 400, 1.0e30f } } },
    };
    const int pieces[] = { 2, 18, 64, 66, 300, 250, 200 };   // run lengths (whole host samples at 2x), 900 in all

    for (const auto& c : cases)
    {
        auto run = makeModel (c.settings);
        run->setAntiAliasing (c.antiAliased);
        auto single = std::make_unique<UnitModel> (*run);

        auto left = programme (900, 210.0, 6.0f);
        auto right = programme (900, 330.0, 3.0f);
        for (const auto& [index, value] : c.replaced)
            left[static_cast<size_t> (index)] = right[static_cast<size_t> (index) + 1] = value;
        std::vector<float> lookahead (450);
        for (size_t i = 0; i < lookahead.size(); ++i)
            lookahead[i] = i % 90 < 30 ? 4.0f : 0.0f;

        auto expectedLeft = left, expectedRight = right;
        float expectedMeter = 0.0f;
        for (int i = 0; i < 900; ++i)
        {
            const float la = c.lookahead ? lookahead[static_cast<size_t> (i >> 1)] : 0.0f;
            single->process (expectedLeft[static_cast<size_t> (i)], expectedRight[static_cast<size_t> (i)], 0.8f, nullptr, la);
            expectedMeter = std::max ({ expectedMeter, la, single->gainReductionDb() });
        }

        float meter = 0.0f;
        int start = 0;
        for (int n : pieces)
        {
            meter = run->processRun (left.data() + start, right.data() + start, n, 0.8f,
                                     c.lookahead ? lookahead.data() + start / 2 : nullptr, 1, meter);
            start += n;
        }

        for (size_t i = 0; i < left.size(); ++i)
        {
            ASSERT_TRUE (sameBits (left[i], expectedLeft[i]) && sameBits (right[i], expectedRight[i]))
                << c.name << ", sample " << i << ": " << left[i] << " " << expectedLeft[i] << ", " << right[i] << " "
                << expectedRight[i];
        }
        EXPECT_EQ (meter, expectedMeter) << c.name;
        EXPECT_EQ (std::memcmp (run.get(), single.get(), sizeof (UnitModel)), 0) << c.name;
    }
}
} // namespace
} // namespace tarvo
