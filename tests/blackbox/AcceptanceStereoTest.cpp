// Stereo link, dual mono and mid-side.
//
// One channel (or the mid) carries a 1 kHz tone 12 dB over the threshold, the other (or the side)
// a 1.5 kHz tone 26 dB under it, too quiet to be compressed on its own but loud enough to measure
// the gain it gets. Gains are read per tone against a render with no ratio button pressed.
//
// Expected: the late voicing links gain reductions, not levels. Each lane's detector hears the
// output as the lane's own reduction would have made it, so the loud lane's own reduction g is
// the same in every mode; a link of c moves each lane's reduction toward the mean of the two:
// loud lane g - (g/2) c, quiet lane (g/2) c. Dual Mono (and a link of 0) leaves the quiet lane at 0.
// Tolerance 0.1 dB: the quiet tone's own detector stays 20 dB under the knee, the rest is the
// ripple and fast-math budget of the static curve (see AcceptanceStaticCurveTest), shared by all
// modes here.
#include "tests/blackbox/AcceptanceSupport.h"

namespace tarvo::test::acceptance
{
namespace
{
constexpr double kLoudDb = -24.0 + 12.0, kQuietDb = -24.0 - 26.0;   // threshold -24 dBFS (4:1, Rev D/LN)
constexpr double kSettle = 0.4, kMeasure = 0.2;
constexpr double kTolerance = 0.1;

// first on channel 0, second on channel 1; or, mid-side, first as the mid and second as the side.
juce::AudioBuffer<float> twoTones (bool midSide)
{
    const auto loud = sine (1000.0, kLoudDb, kSettle + kMeasure, 1);
    const auto quiet = sine (1500.0, kQuietDb, kSettle + kMeasure, 1);
    juce::AudioBuffer<float> out (2, loud.getNumSamples());
    for (int i = 0; i < out.getNumSamples(); ++i)
    {
        const auto a = loud.getSample (0, i), b = quiet.getSample (0, i);
        out.setSample (0, i, midSide ? a + b : a);
        out.setSample (1, i, midSide ? a - b : b);
    }
    return out;
}

struct Gains
{
    double loudDb, quietDb;   // reductions of the two tones
};

class Stereo : public EachFormat
{
protected:
    void SetUp() override
    {
        EachFormat::SetUp();
        configure (*plugin, nominal ({ { "input", 24.0f }, { "output", 0.0f }, { "fetDrive", 0.0f }, { "attack", 20.0f },
                                       { "release", 1100.0f } }));
    }

    // Amplitudes of the loud tone on channel 0 (the mid) and of the quiet one on channel 1 (the side).
    std::pair<double, double> amplitudes (bool midSide)
    {
        const auto out = render (*plugin, twoTones (midSide));
        juce::AudioBuffer<float> view (2, out.getNumSamples());
        for (int i = 0; i < out.getNumSamples(); ++i)
        {
            const auto l = out.getSample (0, i), r = out.getSample (1, i);
            view.setSample (0, i, midSide ? 0.5f * (l + r) : l);
            view.setSample (1, i, midSide ? 0.5f * (l - r) : r);
        }
        const int from = samples (kSettle), length = samples (kMeasure);
        return { amplitudeAt (view, 0, 1000.0, from, length), amplitudeAt (view, 1, 1500.0, from, length) };
    }

    Gains reductions (float stereoMode, float link)
    {
        const bool midSide = stereoMode == 2.0f;
        applySettings (*plugin, { { "stereoMode", stereoMode }, { "link", link }, { "ratio1", 0.0f } });
        const auto reference = amplitudes (midSide);
        applySettings (*plugin, { { "ratio1", 1.0f } });
        const auto compressed = amplitudes (midSide);
        return { dB (reference.first / compressed.first), dB (reference.second / compressed.second) };
    }
};

TEST_P (Stereo, DualMonoCompressesTheLoudSideOnly)
{
    const auto dual = reductions (1.0f, 100.0f);
    EXPECT_GT (dual.loudDb, 6.0);
    EXPECT_NEAR (dual.quietDb, 0.0, kTolerance);
}

TEST_P (Stereo, LinkMovesBothSidesTowardTheMeanReduction)
{
    const auto g = reductions (1.0f, 100.0f).loudDb;   // the loud lane's own reduction

    const auto full = reductions (0.0f, 100.0f);
    EXPECT_NEAR (full.loudDb, g / 2.0, kTolerance);
    EXPECT_NEAR (full.quietDb, g / 2.0, kTolerance);

    const auto half = reductions (0.0f, 50.0f);
    EXPECT_NEAR (half.loudDb, 0.75 * g, kTolerance);
    EXPECT_NEAR (half.quietDb, 0.25 * g, kTolerance);

    const auto none = reductions (0.0f, 0.0f);
    EXPECT_NEAR (none.loudDb, g, kTolerance);
    EXPECT_NEAR (none.quietDb, 0.0, kTolerance);
}

TEST_P (Stereo, MidSideCompressesMidAndSideAsItsTwoLanes)
{
    const auto g = reductions (1.0f, 100.0f).loudDb;

    const auto unlinked = reductions (2.0f, 0.0f);
    EXPECT_NEAR (unlinked.loudDb, g, kTolerance) << "the mid";
    EXPECT_NEAR (unlinked.quietDb, 0.0, kTolerance) << "the side";

    const auto linked = reductions (2.0f, 100.0f);
    EXPECT_NEAR (linked.loudDb, g / 2.0, kTolerance) << "the mid";
    EXPECT_NEAR (linked.quietDb, g / 2.0, kTolerance) << "the side";
}

// A signal with no side stays without one: the side lane gets exact zeros and gives exact zeros.
TEST_P (Stereo, MidSideKeepsAMonoSignalMono)
{
    applySettings (*plugin, { { "stereoMode", 2.0f } });
    const auto out = render (*plugin, sine (1000.0, kLoudDb, 0.3));
    for (int i = 0; i < out.getNumSamples(); ++i)
        ASSERT_EQ (out.getSample (0, i), out.getSample (1, i)) << i;
}

TARVO_FOR_EACH_FORMAT (Stereo);
} // namespace
} // namespace tarvo::test::acceptance
