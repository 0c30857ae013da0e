// Golden values below were computed from the texture formulas by an independent implementation
// (double precision, results rounded to float where the maps store floats).
#include "ui/ImageCache.h"
#include "ui/MinimalStandardRandom.h"
#include "ui/ProceduralMaps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

using namespace tarvo::ui;

// nextUniform advances the state by one minimal standard step and returns the new state divided by
// 2147483647; from 1, the first step gives 16807, the multiplier itself.
TEST (MinimalStandardRandom, FollowsTheParkMillerSequence)
{
    std::int64_t state = 1;
    const std::int64_t expected[] { 16807, 282475249, 1622650073, 984943658, 1144108930 };
    for (const auto value : expected)
    {
        const double u = nextUniform (state);
        EXPECT_EQ (state, value);
        EXPECT_DOUBLE_EQ (u, (double) value / 2147483647.0);
    }

    // Restarted from 1, so the 10000-step check does not depend on the loop above.
    state = 1;
    for (int i = 0; i < 10000; ++i)
        nextUniform (state);
    EXPECT_EQ (state, 1043618065); // the published check value of the minimal standard generator
}

TEST (GrainImage, IsFaintBlackAndWhiteNoiseFromSeed777)
{
    // Cleared first, so grainImage builds the image now instead of returning one cached by another
    // test.
    clearImageCache();
    const auto grain = grainImage();
    ASSERT_EQ (grain.getBounds(), juce::Rectangle<int> (128, 128));
    // The cached entry is the image just returned, compared with juce::Image's ==.
    EXPECT_TRUE (imageCache().at ("grain") == grain);

    struct Pixel
    {
        int x, y;
        bool white;
        int alpha;
    };
    // Each sampled pixel is either pure white or pure black, with a red channel of 255 or 0, and
    // has a small alpha.
    for (const auto& p : { Pixel { 0, 0, false, 18 }, Pixel { 1, 0, false, 11 }, Pixel { 4, 0, true, 16 },
                           Pixel { 6, 0, true, 2 }, Pixel { 8, 0, true, 11 }, Pixel { 7, 64, false, 13 } })
    {
        const auto c = grain.getPixelAt (p.x, p.y);
        EXPECT_EQ (c.getAlpha(), p.alpha) << p.x << "," << p.y;
        EXPECT_EQ (c.getRed(), p.white ? 255 : 0) << p.x << "," << p.y;
    }

    int whites = 0;
    int maxAlpha = 0;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
        {
            const auto c = grain.getPixelAt (x, y);
            maxAlpha = std::max (maxAlpha, (int) c.getAlpha());
            // Red above 128 separates white from black, since each pixel's red is 255 or 0.
            whites += (c.getAlpha() > 0 && c.getRed() > 128) ? 1 : 0;
        }
    // No pixel's alpha exceeds 18 of 255, which keeps the grain faint.
    EXPECT_EQ (maxAlpha, 18);
    EXPECT_EQ (whites, 8005); // white draws with a non-zero alpha
    // Cleared again, so later tests start with an empty cache.
    clearImageCache();
}

TEST (DimpleMap, IsBuiltOnceFromSeeds91And9191)
{
    const auto& map = dimpleMap();
    // The same address on a second call shows the map is built once and kept.
    EXPECT_EQ (&map, &dimpleMap());
    ASSERT_EQ (map.width, 96);
    ASSERT_EQ (map.height, 96);
    // One float per cell, stored row by row.
    ASSERT_EQ (map.values.size(), 96u * 96u);

    struct Cell
    {
        int x, y;
        float value;
    };
    for (const auto& c : { Cell { 0, 0, 0.9071932435035706f }, Cell { 10, 20, 0.936370849609375f },
                           Cell { 47, 51, 0.9201276302337646f }, Cell { 95, 95, 0.9396061897277832f },
                           Cell { 30, 77, 0.9443538188934326f } })
        EXPECT_FLOAT_EQ (map.values[(size_t) (c.y * 96 + c.x)], c.value) << c.x << "," << c.y;

    // The extremes over the whole map, checked as well as the single cells.
    const auto [lo, hi] = std::minmax_element (map.values.begin(), map.values.end());
    EXPECT_FLOAT_EQ (*lo, 0.45471328496932983f);
    EXPECT_FLOAT_EQ (*hi, 0.9999874234199524f);
}

TEST (NoiseMaps, AreFourOvalSmudgeMapsAndASpeckPoolFromSeed4242)
{
    const auto& maps = noiseMaps();
    // The same object on each call, as with dimpleMap.
    EXPECT_EQ (&maps, &noiseMaps());

    struct Expected
    {
        int width, height;
        float amount;
        int nonZero;
        size_t firstNonZero;
        float firstValue;
        size_t probe;
        float probeValue;
        double sum;
    };
    const Expected expected[] {
        { 80, 96, 0.28f, 1407, 910, 0.006229478400200605f, 3891, 0.1876959353685379f, 135.99070932978066 },
        { 60, 72, 0.2f, 787, 505, 0.008467087522149086f, 2224, 0.046455055475234985f, 53.167146841879 },
        { 90, 110, 0.16f, 1740, 1209, 0.015363212674856186f, 4986, 0.08868181705474854f, 100.00011566490866 },
        { 90, 110, 0.16f, 1825, 1116, 0.0016252039931714535f, 4963, 0.06707152724266052f, 102.11169472162146 },
    };
    for (size_t k = 0; k < 4; ++k)
    {
        const auto& map = maps.maps[k];
        const auto& e = expected[k];
        SCOPED_TRACE ("map " + std::to_string (k));
        ASSERT_EQ (map.width, e.width);
        ASSERT_EQ (map.height, e.height);
        ASSERT_EQ (map.values.size(), (size_t) (e.width * e.height));

        // The first cell above zero in row-major order; each map has one, since nonZero is
        // positive.
        const auto first = std::find_if (map.values.begin(), map.values.end(), [] (float v) { return v > 0.0f; });
        EXPECT_EQ ((size_t) (first - map.values.begin()), e.firstNonZero);
        EXPECT_FLOAT_EQ (*first, e.firstValue);
        EXPECT_FLOAT_EQ (map.values[e.probe], e.probeValue);
        EXPECT_EQ (std::count_if (map.values.begin(), map.values.end(), [] (float v) { return v > 0.0f; }), e.nonZero);
        // Summed in double, the type of the 0.0 start value, and compared within 1e-4.
        EXPECT_NEAR (std::accumulate (map.values.begin(), map.values.end(), 0.0), e.sum, 1.0e-4);

        for (int i = 0; i < map.height; ++i)
            for (int j = 0; j < map.width; ++j)
            {
                const float v = map.values[(size_t) (i * map.width + j)];
                // gx runs from -1 at the left edge to near 1 at the right. gy is scaled by 1.25,
                // so the oval fills the width but only 80% of the height. For the 80 by 96 map,
                // row 9 gives gy = 1.25 * (9 - 48) / 48 = -1.016, which is outside even in the
                // centre column.
                const double gx = (j - map.width / 2.0) / (map.width / 2.0);
                const double gy = 1.25 * (i - map.height / 2.0) / (map.height / 2.0);
                if (std::hypot (gx, gy) > 1.0)
                {
                    ASSERT_EQ (v, 0.0f) << "outside the oval at " << j << "," << i;
                }
                // Every cell, inside the oval or out, lies between 0 and the map's amount.
                ASSERT_GE (v, 0.0f);
                ASSERT_LE (v, e.amount);
            }
    }

    // 900 specks of four doubles each; the first and the last are checked in full.
    ASSERT_EQ (maps.specks.size(), 900u);
    const std::array<double, 4> first { 0.8198722446429879, 0.5928157146986647, 0.45371694045780087, 0.6206182742587376 };
    const std::array<double, 4> last { 0.28783530475936614, 0.6479670906662788, 0.3828928281473428, 0.27976267239067826 };
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_DOUBLE_EQ (maps.specks.front()[i], first[i]);
        EXPECT_DOUBLE_EQ (maps.specks.back()[i], last[i]);
    }
}

TEST (NoiseMaps, AMapTakesTwoDrawsPlusOnePerCellInsideTheOval)
{
    // The seed is passed by reference and advanced by each draw.
    std::int64_t seed = 4242;
    makeNoiseMap (seed, 80, 96, 0.28f);
    // An 80 by 96 map has 7680 cells, so 4820 of them lie inside the oval.
    EXPECT_EQ (seed, 456778735); // 2 + 4820 draws from 4242
}

TEST (SampleMap, InterpolatesBilinearlyInsideTheUnitSquareOnly)
{
    // A 2 by 2 map stored row by row, with 0 and 1 on the top row and 2 and 3 below.
    const FloatMap map { 2, 2, { 0.0f, 1.0f, 2.0f, 3.0f } };
    struct Case
    {
        float u, v, expected;
    };
    // Cell centres lie at 0.25 and 0.75, and values between centres blend linearly. (0.5, 0.25) is
    // halfway from 0 to 1, giving 0.5, and (0.5, 0.5) averages all four, giving 1.5. Coordinates
    // before the first centre or past the last hold to the edge cell, and a u or v of 1, or of
    // less than 0, gives 0.
    const Case cases[] {
        { 0.25f, 0.25f, 0.0f }, { 0.75f, 0.25f, 1.0f }, { 0.25f, 0.75f, 2.0f }, { 0.75f, 0.75f, 3.0f }, // cell centres
        { 0.5f, 0.5f, 1.5f },   { 0.5f, 0.25f, 0.5f },   { 0.25f, 0.5f, 1.0f },                        // between centres
        { 0.0f, 0.0f, 0.0f },   { 0.99f, 0.99f, 3.0f },                                                // clamped at the edges
        { 1.0f, 0.5f, 0.0f },   { 0.5f, 1.0f, 0.0f },   { -0.01f, 0.5f, 0.0f }, { 0.5f, -0.01f, 0.0f }, // outside
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (sampleMap (map, c.u, c.v), c.expected) << c.u << "," << c.v;

    // A default FloatMap has no cells and samples as 0.
    EXPECT_EQ (sampleMap (FloatMap {}, 0.5f, 0.5f), 0.0f);
}
