// The signed text is written by our own code: its form is fixed here byte for byte, and it does
// not change with the layout the feed arrived in or with how JUCE formats JSON.
#include "online/CanonicalJson.h"
#include "online/SignedFeed.h"
#include "tests/support/FeedSigning.h"

#include <gtest/gtest.h>

#include <limits>

namespace tarvo::test
{
namespace
{
using online::writeCanonicalJson;

TEST (CanonicalJsonTest, ParsedValuesAreWrittenInTheOneFixedForm)
{
    const std::vector<std::pair<const char*, std::string>> cases {
        { R"({ "a" : 1 ,"b":[ 1,2 , {} ,[]],"c" :{"d":null}})", R"({"a": 1, "b": [1, 2, {}, []], "c": {"d": null}})" },
        { R"({"t": true, "f": false})", R"({"t": true, "f": false})" },
        { R"({"q": "say \"hi\" \\ back/slash"})", R"({"q": "say \"hi\" \\ back/slash"})" },
        { R"({"c": "\b\t\n\f\r"})", R"({"c": "\b\t\n\f\r"})" },
        { R"({"c": "\u0001\u001F\u0007 \u007f"})", "{\"c\": \"\\u0001\\u001f\\u0007 \x7f\"}" },
        { R"({"u": "\u00e9\u2014"})", "{\"u\": \"\xc3\xa9\xe2\x80\x94\"}" },
        { "{\"u\": \"\xc3\xa9\xe2\x80\x94\"}", "{\"u\": \"\xc3\xa9\xe2\x80\x94\"}" },
        { R"({"he said \"x\"": 0})", R"({"he said \"x\"": 0})" },
        { R"({"i": -42, "big": 12345678901234, "neg": -12345678901234})", R"({"i": -42, "big": 12345678901234, "neg": -12345678901234})" },
        { R"({"d": 2.50, "e": 2.0, "f": -0.125, "g": 1e3, "h": 0.1})", R"({"d": 2.5, "e": 2.0, "f": -0.125, "g": 1000.0, "h": 0.1})" },
        { R"({"tiny": 1e-20, "third": 0.3333333333333333})", R"({"tiny": 0.0, "third": 0.333333333333333})" },
        { R"({"z": 1, "a": 2, "m": 3})", R"({"z": 1, "a": 2, "m": 3})" }, // the order as met
        { R"({})", R"({})" },
        { R"([])", R"([])" },
    };
    for (const auto& [input, expected] : cases)
    {
        juce::var parsed;
        // ASSERT rather than EXPECT: a case JUCE cannot parse stops the test before
        // writeCanonicalJson sees an empty var.
        ASSERT_TRUE (juce::JSON::parse (juce::String::fromUTF8 (input), parsed).wasOk()) << input;
        EXPECT_EQ (writeCanonicalJson (parsed), expected) << input;
    }
}

TEST (CanonicalJsonTest, ValuesJsonCannotCarryAreNull)
{
    // NaN, infinity and a void var each have no JSON form, so each must be written as null.
    juce::Array<juce::var> values { std::numeric_limits<double>::quiet_NaN(),
                                    std::numeric_limits<double>::infinity(), juce::var() };
    EXPECT_EQ (writeCanonicalJson (values), "[null, null, null]");
}

TEST (CanonicalJsonTest, EqualFeedsGiveTheSameSignedTextWhateverTheirLayout)
{
    const auto feed = juce::JSON::parse (kSampleFeed);
    const auto expected = online::jsonWithoutSig (feed);
    // The whole text for the sample feed is pinned, so any change to spacing, key order, escaping
    // or number form fails here first.
    EXPECT_EQ (expected,
               "{\"product\": \"TARVO-20\", \"latest\": \"1.0.8\", \"released\": \"2026-12-01\", \"critical\": false, "
               "\"download\": {\"win\": \"https://halvikdsp.example/download/TARVO-20-1.0.8.exe\"}, "
               "\"notes\": [\"Faster preset browser\", \"Fixes a crash \xe2\x80\x94 \\\"quoted\\\" notes/with slash\"]}");

    // Both JUCE layouts, one-line and multi-line, are written and reparsed, and each must give
    // back the same text.
    for (const bool oneLine : { true, false })
    {
        const auto rewritten = juce::JSON::parse (juce::JSON::toString (feed, oneLine));
        EXPECT_EQ (online::jsonWithoutSig (rewritten), expected) << "JUCE layout, one line: " << oneLine;
    }
    // The canonical text is a fixed point: parsing it and writing it again yields it unchanged.
    EXPECT_EQ (online::jsonWithoutSig (juce::JSON::parse (juce::String::fromUTF8 (expected.c_str()))), expected);
    // A var that is not an object gives an empty string rather than a text to sign.
    EXPECT_EQ (online::jsonWithoutSig (juce::var ("not an object")), "");
}

TEST (CanonicalJsonTest, DigestIntegerReadsTheFirstDigestByteAsLeastSignificant)
{
    // SHA-256("abc") = ba7816bf ... f20015ad, read back to front.
    EXPECT_EQ (online::sha256BigInteger ("abc").toString (16),
               "ad1500f261ff10b49c7a1796a36103b02322ae5dde404141eacf018fbf1678ba");
}
} // namespace
} // namespace tarvo::test
