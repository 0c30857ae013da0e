// The modelled noise floor: with "Noise" on, digital silence in gives each era's hiss; with it
// off, digital silence in gives digital silence out, in every era and processing mode.
//
// Expected hiss: uniform values in [-1, 1) (variance 1/3) through the one-pole y += 0.35 (u - y)
// have the variance 0.35^2 / (1 - 0.65^2) / 3, RMS 0.26592; scaled by 3.76 x 10^(floor/20) the
// RMS is the era's floor within 0.001 dB: Rev A -84, Rev D/LN -96, Rev F -92, AE -98 dBFS.
// Tolerance 0.5 dB: over 0.4 s the filtered noise has about 4000 independent samples, so the
// measured RMS scatters by about 1 % (0.1 dB).
#include "tests/blackbox/AcceptanceSupport.h"

namespace tarvo::test::acceptance
{
namespace
{
constexpr double kFloorDb[] = { -84.0, -96.0, -92.0, -98.0 };

class Noise : public EachFormat {};

TEST_P (Noise, EachEraHissesAtItsFloor)
{
    configure (*plugin, nominal ({ { "noise", 1.0f } }));
    const int from = samples (0.1), length = samples (0.4);
    for (int era = 0; era < 4; ++era)
    {
        applySettings (*plugin, { { "era", (float) era } });
        const auto out = render (*plugin, silence (0.5));
        for (int ch = 0; ch < 2; ++ch)
            EXPECT_NEAR (dB (rms (out, ch, from, length)), kFloorDb[era], 0.5) << "era " << era << ", channel " << ch;

        // Each channel has its own noise.
        double cross = 0.0;
        for (int i = from; i < from + length; ++i)
            cross += (double) out.getSample (0, i) * out.getSample (1, i);
        const auto correlation = cross / (length * rms (out, 0, from, length) * rms (out, 1, from, length));
        EXPECT_LT (std::abs (correlation), 0.1) << "era " << era;
    }
}

TEST_P (Noise, WithoutHissSilenceStaysExactlySilent)
{
    const Settings modes[] = {
        {},
        { { "os", 2.0f }, { "stereoMode", 2.0f }, { "stereoSplit", 1.0f }, { "dualUnit", 1.0f }, { "unitLink", 0.0f },
          { "nukeBlend", 50.0f }, { "catch", 2.0f }, { "punch", 60.0f }, { "tolerance", 2.0f } },
        { { "dualUnit", 2.0f }, { "ratio2", 1.0f }, { "ratio3", 1.0f }, { "ratio4", 1.0f }, { "dryGain", 0.0f }, { "mix", 70.0f } },
        { { "colorOnly", 1.0f }, { "os", 0.0f }, { "autoGain", 1.0f } },
        { { "tracking", 1.0f }, { "stereoMode", 1.0f }, { "delta", 1.0f } },
    };
    configure (*plugin, nominal ({ { "input", 48.0f }, { "output", 24.0f } }), { 2, 2, 2 });
    const auto input = silence (0.3);
    for (const auto& mode : modes)
        for (int era = 0; era < 4; ++era)
        {
            applySettings (*plugin, mode);
            applySettings (*plugin, { { "era", (float) era }, { "era2", (float) (3 - era) } });
            for (const auto sidechain : { 0.0f, 1.0f })
            {
                applySettings (*plugin, { { "scExt", sidechain } });
                const auto out = render (*plugin, input, &input);
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < out.getNumSamples(); ++i)
                        ASSERT_EQ (out.getSample (ch, i), 0.0f)
                            << "mode " << (&mode - modes) << ", era " << era << ", key " << sidechain << ", channel " << ch
                            << ", sample " << i;
            }
        }
    // The offline render oversampling too.
    applySettings (*plugin, { { "osRender", 3.0f } });
    const auto out = render (*plugin, input, &input, 512, true);
    EXPECT_EQ (out.getMagnitude (0, out.getNumSamples()), 0.0f);
}

TARVO_FOR_EACH_FORMAT (Noise);
} // namespace
} // namespace tarvo::test::acceptance
