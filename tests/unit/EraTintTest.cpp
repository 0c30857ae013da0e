// Expected colours were computed from the CSS filter matrices in double precision.
#include "ui/EraTint.h"

#include <gtest/gtest.h>

using namespace tarvo::ui;

// Each case puts one colour through eraTint for era 0, 2 or 3. Each channel may differ by 1 from
// the expected value to allow for rounding.
TEST (EraTint, GradesErasZeroTwoAndThree)
{
    struct Case
    {
        juce::uint32 input;
        int era;
        int r, g, b;
    };
    const Case cases[] {
        { 0xff999999, 0, 158, 169, 181 }, // grey 153 turns cool blue-grey
        { 0xff999999, 2, 152, 149, 144 }, // darker, flatter warm grey
        { 0xff999999, 3, 162, 157, 147 }, // warm grey
        { 0xffc87828, 0, 61, 160, 231 },
        { 0xffc87828, 2, 178, 121, 63 },
        { 0xffc87828, 3, 194, 126, 53 },
        { 0xff0afa80, 0, 255, 148, 255 }, // clamped channels
        { 0xff0afa80, 2, 60, 219, 131 },
        { 0xff0afa80, 3, 49, 236, 128 },
    };
    for (const auto& c : cases)
    {
        const auto out = eraTint (juce::Colour (c.input), c.era);
        // Labels any failure with the input's hex value and era, because all nine cases share one
        // loop.
        SCOPED_TRACE (juce::String::toHexString ((int) c.input).toStdString() + " era " + std::to_string (c.era));
        EXPECT_NEAR (out.getRed(), c.r, 1);
        EXPECT_NEAR (out.getGreen(), c.g, 1);
        EXPECT_NEAR (out.getBlue(), c.b, 1);
    }
}

// Alpha must survive every era tried, including out-of-range ones. Eras 1, 4, 7 and -1 must return
// the exact input ARGB, so of the eras tried only 0, 2 and 3 change colour.
TEST (EraTint, PassesAlphaThroughAndLeavesOtherErasUnchanged)
{
    for (const auto argb : { 0x80999999u, 0x01c87828u, 0xff0afa80u, 0x00000000u })
    {
        const juce::Colour in (argb);
        for (const int era : { 0, 1, 2, 3, 7, -1 })
            EXPECT_EQ (eraTint (in, era).getAlpha(), in.getAlpha()) << era;
        for (const int era : { 1, 7, -1, 4 })
            EXPECT_EQ (eraTint (in, era).getARGB(), argb) << era;
    }
}
