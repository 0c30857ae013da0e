/*
 * Checks the parameters the processor publishes against the shared expected table, in host order.
 * It then drives single parameters through their ranges and text conversions: plain values to
 * display texts, knob positions to plain values, out-of-range values to legal ones, typed texts to
 * values, and texts that name no value. The fixture gives each test a fresh processor, so values
 * written by one test never reach another. Every comparison converts normalised values back to
 * plain units through the parameter's own range, so the expectations read in the units the panel
 * shows.
 */
#include "processor/TarvoProcessor.h"
#include "tests/support/ParameterTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tarvo::test
{
namespace
{
class ParameterLayout : public testing::Test
{
protected:
    // Throws instead of returning a dangling reference when an ID is not published; Google Test
    // reports the uncaught exception as a failure of the current test, and the message names the
    // missing ID.
    juce::RangedAudioParameter& param (const char* id)
    {
        auto* p = processor.parameters.getParameter (id);
        if (p == nullptr)
            throw std::runtime_error (std::string ("no parameter ") + id);
        return *p;
    }

    // Reads the normalised value the host sees and maps it back through the range, so a control at
    // its default yields the plain default stored in the table.
    float plainOf (juce::RangedAudioParameter& p) { return p.convertFrom0to1 (p.getValue()); }

    // Writes through setValueNotifyingHost rather than setting the value quietly, so the parameter
    // behaves as it would after a host write, and the plain value passes through the range's own
    // conversion first.
    void setPlain (juce::RangedAudioParameter& p, float plain) { p.setValueNotifyingHost (p.convertTo0to1 (plain)); }

    TarvoProcessor processor;
};

// Plain values are compared to a thousandth, relative to the size of the value.
void expectPlainNear (float expected, float actual, const std::string& what)
{
    // The allowance grows with the value: expecting 500 Hz allows 0.001 + 0.05 = 0.051, while
    // expecting 0 allows only 0.001, so large values on log ranges are not held to a bound tighter
    // than their float precision.
    EXPECT_NEAR (actual, expected, 1.0e-3f + 1.0e-4f * std::abs (expected)) << what;
}
} // namespace

TEST_F (ParameterLayout, PublishesTheTableInHostOrder)
{
    const auto& params = processor.getParameters();
    // Asserted rather than expected, so the loop never indexes past the end of a shorter parameter
    // list.
    ASSERT_EQ (params.size(), static_cast<int> (expectedParameters.size()));

    for (size_t i = 0; i < expectedParameters.size(); ++i)
    {
        const auto& row = expectedParameters[i];
        // Every published parameter must be ranged; a failed cast gives null and the assertion
        // stops this test before the dereferences below.
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (params[static_cast<int> (i)]);
        ASSERT_NE (p, nullptr) << "position " << i;
        // Adds the row's ID to each failure raised in this iteration, including the checks that
        // carry no message of their own.
        SCOPED_TRACE (row.id);

        EXPECT_EQ (p->getParameterID(), row.id) << "position " << i;
        EXPECT_EQ (p->getVersionHint(), 1);
        // The limit of 1024 characters is large enough that neither the name nor the default text
        // below is cut short by the length argument.
        EXPECT_EQ (p->getName (1024), row.name);
        EXPECT_EQ (p->getLabel(), row.label);
        // The table stores plain defaults, so the normalised default is converted back before
        // comparing.
        expectPlainNear (row.defaultValue, p->convertFrom0to1 (p->getDefaultValue()), "default");
        EXPECT_FLOAT_EQ (p->getValue(), p->getDefaultValue()) << "a fresh instance starts at the default";
        // This is the text of the default value, not of the current one, so the row holds even if
        // the check above fails.
        EXPECT_EQ (p->getText (p->getDefaultValue(), 1024), row.defaultText);
        EXPECT_EQ (p->isAutomatable(), row.automatable);
    }
}

TEST_F (ParameterLayout, ValueTexts)
{
    struct Case
    {
        const char* id;
        float plain;
        const char* text;
    };
    const Case cases[] = {
        { "input", 0.0f, "0.0 dB" },          { "input", 48.0f, "48.0 dB" },
        { "output", -24.0f, "-24.0 dB" },     { "scTilt", -0.04f, "0.0 dB" },
        { "scTilt", 0.04f, "0.0 dB" },        { "scTilt", -0.05f, "-0.1 dB" },
        { "scTilt", -6.0f, "-6.0 dB" },       { "mix", 33.3f, "33 %" },
        { "mix", 99.5f, "100 %" },            { "headroom", -24.0f, "-24.0 dBFS" },
        { "scHpf", 0.0f, "Off" },             { "scHpf", 20.0f, "20 Hz" },
        { "scHpf", 96.77f, "97 Hz" },         { "scHpf2", 500.0f, "500 Hz" },
        { "dryGain", -48.0f, "Off" },         { "dryGain", -47.99f, "-48.0 dB" },
        { "dryGain", -0.03f, "0.0 dB" },      { "dryGain", 6.0f, "6.0 dB" },
        { "catch", 0.0f, "Off" },             { "catch", 0.1f, "0.10 ms" },
        { "catch", 2.0f, "2.00 ms" },         { "unitSerial", 2020.0f, "1967" },
        { "unitSerial", 1967.0f, "1967" },    { "unitSerial", 9999.0f, "9999" },
        { "unitSerial", 1.0f, "1" },          { "attack", 800.0f, "1.00 (800 us)" },
        { "attack", 20.0f, "7.00 (20 us)" },  { "attack", 126.49f, "4.00 (126 us)" },
        { "release", 1100.0f, "1.00 (1100 ms)" }, { "release", 50.0f, "7.00 (50 ms)" },
        { "sideAttack", 250.0f, "2.89 (250 us)" }, { "side2Release", 300.0f, "3.52 (300 ms)" },
    };
    for (const auto& c : cases)
    {
        auto& p = param (c.id);
        // The plain value goes through convertTo0to1 first, so what is checked is the text of the
        // value the range actually holds, with a length limit of 0 passed.
        EXPECT_EQ (p.getText (p.convertTo0to1 (c.plain), 0), c.text) << c.id << " at " << c.plain;
    }
}

// The custom ranges map knob travel as the panel shows it.
TEST_F (ParameterLayout, KnobPositionsMapToValuesAndTexts)
{
    // position is the normalised knob travel from 0 to 1, and plain is the value the range gives
    // there.
    struct Case
    {
        const char* id;
        float position;
        float plain;
        const char* text;
    };
    // Attack runs logarithmically from 800 us at position 0 to 20 us at 1, so halfway gives the
    // geometric mean, sqrt (800 * 20) = 126.49, and each sixth is one knob step from 1.00 to 7.00.
    // Release does the same from 1100 to 50 ms, giving sqrt (1100 * 50) = 234.52. scHpf is Off
    // below 0.02, then log from 20 Hz there to 500 Hz at 1, so 0.5 gives 20 * 25^(0.48 / 0.98) =
    // 96.77 Hz. catch has the same shape from 0.1 to 2 ms and gives 0.434 ms.
    const Case cases[] = {
        { "attack", 0.0f, 800.0f, "1.00 (800 us)" },         { "attack", 1.0f / 6.0f, 432.59f, "2.00 (433 us)" },
        { "attack", 2.0f / 6.0f, 233.92f, "3.00 (234 us)" }, { "attack", 0.5f, 126.49f, "4.00 (126 us)" },
        { "attack", 4.0f / 6.0f, 68.40f, "5.00 (68 us)" },   { "attack", 5.0f / 6.0f, 36.99f, "6.00 (37 us)" },
        { "attack", 1.0f, 20.0f, "7.00 (20 us)" },           { "release", 1.0f / 6.0f, 657.14f, "2.00 (657 ms)" },
        { "release", 2.0f / 6.0f, 392.57f, "3.00 (393 ms)" }, { "release", 0.5f, 234.52f, "4.00 (235 ms)" },
        { "release", 4.0f / 6.0f, 140.10f, "5.00 (140 ms)" }, { "release", 5.0f / 6.0f, 83.70f, "6.00 (84 ms)" },
        { "scHpf", 0.0f, 0.0f, "Off" },                      { "scHpf", 0.019f, 0.0f, "Off" },
        { "scHpf", 0.02f, 20.0f, "20 Hz" },                  { "scHpf", 0.5f, 96.77f, "97 Hz" },
        { "scHpf", 1.0f, 500.0f, "500 Hz" },                 { "catch", 0.02f, 0.1f, "0.10 ms" },
        { "catch", 0.5f, 0.434f, "0.43 ms" },                { "catch", 1.0f, 2.0f, "2.00 ms" },
        { "dryGain", 0.0f, -48.0f, "Off" },                  { "dryGain", 0.5f, -9.82f, "-9.8 dB" },
        { "dryGain", 0.790f, 0.0f, "0.0 dB" },               { "dryGain", 1.0f, 6.0f, "6.0 dB" },
    };
    for (const auto& c : cases)
    {
        auto& p = param (c.id);
        const auto what = std::string (c.id) + " at " + std::to_string (c.position);
        // Both checks read the same position, so a range whose value and text disagree fails one
        // of the two.
        expectPlainNear (c.plain, p.convertFrom0to1 (c.position), what);
        EXPECT_EQ (p.getText (c.position, 0), c.text) << what;
    }
}

// Values that land outside a range, or between its legal values, are held to it.
TEST_F (ParameterLayout, OutOfRangeValuesLandOnLegalOnes)
{
    // legal is the value the range returns after holding the plain value to it. scHpf below 10 Hz
    // goes to Off, while 10 Hz rounds up to its lowest step of 20 Hz. catch splits at 0.05 ms
    // between Off and 0.1 ms. headroom -18.04 moves to the legal -18.
    struct Case
    {
        const char* id;
        float plain;
        float legal;
    };
    const Case cases[] = {
        { "scHpf", 9.99f, 0.0f },  { "scHpf", 10.0f, 20.0f }, { "scHpf", 600.0f, 500.0f },
        { "catch", 0.04f, 0.0f },  { "catch", 0.05f, 0.1f },  { "catch", 5.0f, 2.0f },
        { "attack", 5.0f, 20.0f }, { "attack", 900.0f, 800.0f }, { "attack", -1.0f, 20.0f },
        { "release", 0.0f, 50.0f }, { "input", 60.0f, 48.0f }, { "dryGain", -60.0f, -48.0f },
        { "headroom", -18.04f, -18.0f },
    };
    for (const auto& c : cases)
    {
        auto& p = param (c.id);
        const auto normalised = p.convertTo0to1 (c.plain);
        // Whatever the input, the normalised value must stay within 0 to 1, the range the host
        // works in.
        EXPECT_TRUE (normalised >= 0.0f && normalised <= 1.0f) << c.id << " " << c.plain;
        // Converting back shows which legal value the out-of-range input was held to.
        expectPlainNear (c.legal, p.convertFrom0to1 (normalised), std::string (c.id) + " " + std::to_string (c.plain));
    }
}

// Each case parses a typed text to a normalised value and compares the plain value it maps to.
TEST_F (ParameterLayout, TypedTexts)
{
    struct Case
    {
        const char* id;
        const char* text;
        float plain;
    };
    // Traced for attack: "4" is a bare number up to 7, so it is position 4, the midpoint, which is
    // 126.49 us. "0" is a position below 1 and lands on 800 us. "9" and "5 us" are times below the
    // range and are held to 20 us. The display text "2.89 (250 us)" reads back by its leading
    // position 2.89, which gives 250.29 us rather than exactly 250.
    const Case cases[] = {
        // Time controls: a bare number up to 7 is a knob position, above 7 or with the unit a time.
        { "attack", "4", 126.49f },
        { "attack", "100", 100.0f },
        { "attack", "5 us", 20.0f },
        { "attack", "9", 20.0f },
        { "attack", "0", 800.0f },
        { "attack", "2.89 (250 us)", 250.29f },
        { "attack", " 7 US ", 20.0f },
        { "release", "20 ms", 50.0f },
        { "release", "1", 1100.0f },
        { "side2Attack", "4", 126.49f },
        // Off-or-log controls read "Off" and numbers, with the range's own legal values.
        { "scHpf", "9.99", 0.0f },
        { "scHpf", "10", 20.0f },
        { "scHpf", "600", 500.0f },
        { "scHpf", "Off", 0.0f },
        { "scHpf2", "120 Hz", 120.0f },
        { "catch", "off", 0.0f },
        { "catch", "0.04", 0.0f },
        { "catch", "0.05", 0.1f },
        { "dryGain", "off", -48.0f },
        { "dryGain", "OFF", -48.0f },
        { "dryGain", "   Off", -48.0f },
        { "dryGain", "12", 6.0f },
        { "dryGain", "-60", -48.0f },
        { "dryGain", "-12.5 dB", -12.5f },
        // Everything else: the leading number, held to the range.
        { "input", "12.5", 12.5f },
        { "output", "-3.25 dB", -3.25f },
        { "output", "99", 24.0f },
        // An exponent too long for JUCE's number reader is a number beyond every range.
        { "output", "1e99999999999 dB", 24.0f },
        { "dryGain", "-2e99999999999", -48.0f },
        { "release", "1e99999999999 ms", 1100.0f },
        { "output", "5e-99999999999", 0.0f },
        { "mix", "33.3 %", 33.3f },
        { "headroom", "-6 dBFS", -6.0f },
        { "unitSerial", "2020", 2020.0f },
        { "unitSerial", "0", 1.0f },
        { "ratio2", "On", 1.0f },
        { "ratio1", "off", 0.0f },
        { "ratio2", "1", 1.0f },
        { "era", "AE", 3.0f },
        { "stereoEdit", "R / Side", 2.0f },
    };
    for (const auto& c : cases)
    {
        auto& p = param (c.id);
        // The message quotes the typed text, so a failing row names both the control and the
        // input.
        expectPlainNear (c.plain, p.convertFrom0to1 (p.getValueForText (c.text)),
                         std::string (c.id) + " \"" + c.text + "\"");
    }
}

// A typed text that names no value must not move the control (JUCE would read it as 0).
TEST_F (ParameterLayout, TextsThatNameNoValueKeepTheCurrentValue)
{
    // current is a legal value written before parsing, so the result can be compared against the
    // control's present position rather than against its default.
    struct Case
    {
        const char* id;
        float current;
        const char* text;
    };
    // The inputs include empty text, a lone "-", words, "off" on a control with no Off state, and
    // "nan" and "inf", none of which may be read as a number here.
    const Case cases[] = {
        { "input", 12.0f, "abc" },        { "output", -3.0f, "" },        { "input", 12.0f, "off" },
        { "attack", 100.0f, "fast" },     { "release", 500.0f, "(slow)" }, { "dryGain", -6.0f, "loud" },
        { "scHpf", 120.0f, "high" },      { "catch", 1.0f, "-" },          { "mix", 40.0f, "nan" },
        { "unitSerial", 777.0f, "#12" },  { "ratio2", 1.0f, "maybe" },     { "era", 3.0f, "Rev Z" },
        { "scale", 1.0f, "Huge" },        { "headroom", -9.0f, "inf" },
    };
    for (const auto& c : cases)
    {
        auto& p = param (c.id);
        setPlain (p, c.current);
        // Asserted, so a current value that the range would move stops the row rather than
        // comparing against the wrong position.
        ASSERT_NEAR (plainOf (p), c.current, 1.0e-3f) << c.id;
        // Compares normalised values: a text that names nothing must give back exactly the value
        // the control already holds.
        EXPECT_FLOAT_EQ (p.getValueForText (c.text), p.getValue()) << c.id << " \"" << c.text << "\"";
    }
}
} // namespace tarvo::test
