// The dry paths. With Mix at 0 and with the host's bypass the output is the input delayed by the
// reported latency, bit for bit, whatever oversampling and catch are doing. Delta with nothing to
// remove is close to silence; with a compressing unit it carries what the unit removed.
#include "tests/blackbox/AcceptanceSupport.h"

namespace tarvo::test::acceptance
{
namespace
{
// Full-scale material with transients, so a wet sample cannot pass for a dry one.
juce::AudioBuffer<float> programme() { return host::makeDefaultSignal (kRate, 0.6); }

struct DryCase
{
    float os, osRender, catchMs, stereoMode;
    bool offline;
};

// Real time and offline alternate: a render-mode change with a render oversampling of its own must
// not start the next render with a switch fade.
const DryCase kDryCases[] = {
    { 0, 0, 0.0f, 0, false }, { 1, 0, 0.0f, 0, false }, { 2, 0, 2.0f, 2, false },
    { 1, 3, 0.0f, 1, true },  { 1, 3, 0.5f, 0, false }, { 0, 2, 1.0f, 2, true },
};

void expectDelayedInput (const juce::AudioBuffer<float>& input, const juce::AudioBuffer<float>& output, int latency)
{
    ASSERT_GE (latency, 0);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < output.getNumSamples(); ++i)
        {
            const auto dry = i >= latency ? input.getSample (ch, i - latency) : 0.0f;
            ASSERT_EQ (output.getSample (ch, i), dry) << "channel " << ch << ", sample " << i << ", latency " << latency;
        }
}

class DryPath : public EachFormat {};

TEST_P (DryPath, MixAtZeroIsTheInputDelayedByTheLatency)
{
    const auto input = programme();
    ASSERT_TRUE (plugin->setLayout ({ 2, 2, 0 }));
    for (const auto& c : kDryCases)
    {
        SCOPED_TRACE (testing::Message() << "os " << c.os << ", render " << c.osRender << ", catch " << c.catchMs
                                         << ", stereo " << c.stereoMode << (c.offline ? ", offline" : ""));
        applySettings (*plugin, { { "mix", 0.0f }, { "os", c.os }, { "osRender", c.osRender }, { "catch", c.catchMs },
                                  { "stereoMode", c.stereoMode }, { "input", 40.0f }, { "ratio4", 1.0f } });
        const auto output = render (*plugin, input, nullptr, 512, c.offline);
        waitUntilTheHostKnowsTheLatency (*plugin, delayOfADryPath (input, output));
        expectDelayedInput (input, output, plugin->latencySamples());
    }
}

TEST_P (DryPath, HostBypassIsTheInputDelayedByTheLatency)
{
    const auto input = programme();
    ASSERT_TRUE (plugin->setLayout ({ 2, 2, 0 }));
    for (const auto& c : kDryCases)
    {
        SCOPED_TRACE (testing::Message() << "os " << c.os << ", render " << c.osRender << ", catch " << c.catchMs
                                         << ", stereo " << c.stereoMode << (c.offline ? ", offline" : ""));
        applySettings (*plugin, { { "mix", 100.0f }, { "os", c.os }, { "osRender", c.osRender }, { "catch", c.catchMs },
                                  { "stereoMode", c.stereoMode }, { "input", 40.0f } });
        host::RenderOptions options;
        options.offline = c.offline;
        options.bypassed = true;
        const auto output = host::render (*plugin, input, nullptr, options);
        waitUntilTheHostKnowsTheLatency (*plugin, delayOfADryPath (input, output));
        expectDelayedInput (input, output, plugin->latencySamples());
    }
}

// Delta outputs the aligned input minus the wet signal scaled back by the static gains. With no
// ratio button pressed nothing is removed, and what is left is the difference the colour path's
// linear filters make: its coupling high-passes (a few Hz), output low-pass (2 dB down at 20 kHz)
// and what is left of the half-band filters' phase after the latency compensation turn a 400 Hz
// tone by 0.01 to 0.02 rad, -34 to -40 dB. The FET drive is 0 and the level -20 dBFS, so the
// saturating stages add less than that. Bound: 30 dB below the input.
// The same tone 20 dB over the threshold of the 4:1 button gives a delta well above that.
TEST_P (DryPath, DeltaIsNearSilenceWhenNothingIsRemoved)
{
    configure (*plugin, nominal ({ { "delta", 1.0f }, { "fetDrive", 0.0f }, { "input", 24.0f }, { "output", 0.0f } }));
    const auto input = sine (400.0, -20.0, 0.5);
    const int from = samples (0.3), length = samples (0.2);
    const auto inputRms = rms (input, 0, from, length);

    applySettings (*plugin, { { "ratio1", 0.0f } });
    const auto idle = render (*plugin, input);
    for (int ch = 0; ch < 2; ++ch)
        EXPECT_LT (dB (rms (idle, ch, from, length) / inputRms), -30.0) << "channel " << ch;

    applySettings (*plugin, { { "ratio1", 1.0f }, { "input", 40.0f } });
    const auto removing = render (*plugin, input);
    EXPECT_GT (dB (rms (removing, 0, from, length) / inputRms), -10.0);
}

TARVO_FOR_EACH_FORMAT (DryPath);
} // namespace
} // namespace tarvo::test::acceptance
