// The update feed's signature check against feeds signed by the real signing tool: what still
// verifies after harmless changes in transit, and what must not (tampering, forged or
// out-of-range signatures, unusable keys, oversized or hostile texts).
#include "online/CanonicalJson.h"
#include "online/FeedKey.h"
#include "online/SignedFeed.h"
#include "tests/support/FeedSigning.h"

#include <gtest/gtest.h>

#include <functional>

namespace tarvo::test
{
namespace
{
using online::parseSignedJson;

// juce::JSON::parse gives a void var when the text is not JSON, so the helpers below return empty
// results for such text.
juce::var parsed (const juce::String& text)
{
    return juce::JSON::parse (text);
}

// The signature as text, exactly as the feed carries it.
juce::String sigOf (const juce::String& signedText)
{
    return parsed (signedText)["sig"].toString();
}

// The same document with "sig" replaced by the given value.
juce::String withSig (const juce::String& signedText, const juce::var& sig)
{
    // The document must parse to an object, since getDynamicObject is used without a check; only
    // "sig" changes, and the result is written single-line.
    auto document = parsed (signedText);
    document.getDynamicObject()->setProperty ("sig", sig);
    return juce::JSON::toString (document, true);
}

// Base-16 text, the same base the signature is read in below.
juce::String hexOf (const juce::BigInteger& n)
{
    return n.toString (16);
}

class SignedFeedTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // An empty result means the signing tool did not produce a feed, and no later check would
        // mean anything.
        signedFeed = signFeed (kSampleFeed);
        ASSERT_TRUE (signedFeed.isNotEmpty());
    }

    bool verifies (const juce::String& text) const
    {
        // Success is an object; every failure gives something that is not an object, so this
        // counts each kind of rejection.
        return parseSignedJson (text, testFeedKey().key()).isObject();
    }

    juce::String signedFeed;
};

TEST_F (SignedFeedTest, TheToolsFeedVerifiesWithTheUnmaskedKeyAndKeepsItsMembers)
{
    const auto document = parseSignedJson (signedFeed, testFeedKey().key());
    ASSERT_TRUE (document.isObject());
    EXPECT_EQ (document["latest"].toString(), "1.0.8");
    EXPECT_EQ (document["notes"][1].toString(),
               juce::String::fromUTF8 ("Fixes a crash \xe2\x80\x94 \"quoted\" notes/with slash"));
    // The key rebuilt by testFeedKey must equal one built straight from the public text.
    EXPECT_EQ (testFeedKey().key().toString(), juce::RSAKey (testFeedKey().publicText).toString());
}

TEST_F (SignedFeedTest, LayoutInTransitDoesNotMatter)
{
    const auto document = parsed (signedFeed);

    // "sig" moved to the front, everything else in order.
    auto* sigFirst = new juce::DynamicObject();
    // Wrapping the new object in a var at once makes the var own it; the raw pointer is used only
    // to fill it.
    const juce::var sigFirstDoc (sigFirst);
    sigFirst->setProperty ("sig", document["sig"]);
    for (const auto& member : document.getDynamicObject()->getProperties())
        if (member.name.toString() != "sig")
            sigFirst->setProperty (member.name, member.value);

    const auto sig = sigOf (signedFeed);
    juce::String grouped; // digit groups of 8 separated by spaces
    // Cuts the hex digits into runs of 8, each followed by a space, so 512 digits become 64 groups
    // and the text ends with a space.
    for (int i = 0; i < sig.length(); i += 8)
        grouped << sig.substring (i, i + 8) << " ";

    // All of these must verify: the check works on the parsed members rather than the bytes, and
    // the signature text allows case changes, leading zeros and spaces.
    const std::vector<std::pair<const char*, juce::String>> cases {
        { "JUCE multi-line layout", juce::JSON::toString (document, false) },
        { "JUCE single-line layout", juce::JSON::toString (document, true) },
        { "CR LF line ends", juce::JSON::toString (document, false).replace ("\n", "\r\n") },
        { "sig first", juce::JSON::toString (sigFirstDoc, false) },
        { "upper-case sig", withSig (signedFeed, sig.toUpperCase()) },
        { "leading zeros", withSig (signedFeed, "0000" + sig) },
        { "spaces between digit groups", withSig (signedFeed, grouped) },
    };
    for (const auto& [name, text] : cases)
        EXPECT_TRUE (verifies (text)) << name;
}

TEST_F (SignedFeedTest, TamperedFeedsAreRejected)
{
    const auto document = parsed (signedFeed);
    // Deep-clones the parsed document so each case edits its own copy, then writes it back
    // single-line.
    const auto edited = [&] (const std::function<void (juce::DynamicObject&)>& edit)
    {
        auto copy = document.clone();
        edit (*copy.getDynamicObject());
        return juce::JSON::toString (copy, true);
    };
    // The position of "sig" itself is free (see "sig first" above), but the order of the other
    // members is covered by the signature, so swapping two of them must fail.
    const auto reordered = [&]
    {
        // "released" and "latest" exchanged, values untouched.
        auto* object = new juce::DynamicObject();
        const juce::var result (object);
        for (const auto* name : { "product", "released", "latest", "critical", "download", "notes", "sig" })
            object->setProperty (name, document[name]);
        return juce::JSON::toString (result, true);
    };

    const std::vector<std::pair<const char*, juce::String>> cases {
        { "one byte of a value", signedFeed.replace ("1.0.8\"", "1.0.9\"") },
        { "critical flipped", edited ([] (auto& o) { o.setProperty ("critical", true); }) },
        { "download address", edited ([] (auto& o) {
              o.getProperty ("download").getDynamicObject()->setProperty ("win", "https://evil.example/x.exe"); }) },
        { "member added after signing", edited ([] (auto& o) { o.setProperty ("extra", 1); }) },
        { "member differing from sig only in case", edited ([] (auto& o) { o.setProperty ("SIG", "x"); }) },
        { "member removed", edited ([] (auto& o) { o.removeProperty ("released"); }) },
        { "two members exchanged", reordered() },
    };
    for (const auto& [name, text] : cases)
        EXPECT_FALSE (verifies (text)) << name;
}

TEST_F (SignedFeedTest, SignaturesOutsideOneToModulusMinusOneOrMalformedAreRejected)
{
    const auto sig = sigOf (signedFeed);
    const auto n = testFeedKey().modulus();
    juce::BigInteger s;
    // The real signature as an integer s, used to build s + n below.
    s.parseString (sig, 16);

    // Out of range means outside 1 to n - 1; s + n has the same residue as s, so it would pass if
    // the value were reduced before the range check. "one" is in range but raises to 1, which is
    // not the digest.
    const std::vector<std::pair<const char*, juce::var>> cases {
        { "zero", "0" },
        { "the modulus", hexOf (n) },
        { "modulus + 1", hexOf (n + juce::BigInteger (1)) },
        { "signature + modulus (same residue)", hexOf (s + n) },
        { "negative", "-" + sig },
        { "truncated", sig.dropLastCharacters (2) },
        { "one", "1" },
        { "empty", "" },
        { "only separators", "  -- " },
        { "a number, not text", 12345 },
        { "an array", juce::Array<juce::var> { sig } },
        { "longer than any signature", juce::String::repeatedString ("0", online::kMaxSignatureTextLength) + sig },
    };
    for (const auto& [name, value] : cases)
        EXPECT_FALSE (verifies (withSig (signedFeed, value))) << name;

    // A document with no "sig" member at all.
    auto noSig = parsed (signedFeed);
    noSig.getDynamicObject()->removeProperty ("sig");
    EXPECT_FALSE (verifies (juce::JSON::toString (noSig)));
}

TEST_F (SignedFeedTest, OnlyTheMatchingUsableKeyVerifies)
{
    // A second 2048-bit pair: right size, wrong key.
    const auto otherSigned = signFeed (kSampleFeed, testFeedKey (2048, 1));
    ASSERT_TRUE (otherSigned.isNotEmpty());
    EXPECT_FALSE (verifies (otherSigned));
    // The same feed verifies with its own key, so the failure just above comes only from the key
    // not matching.
    EXPECT_TRUE (parseSignedJson (otherSigned, testFeedKey (2048, 1).key()).isObject());

    // A 1024-bit pair: the arithmetic holds, but the key is too small to be trusted.
    const auto& smallKey = testFeedKey (1024);
    const auto smallSigned = signFeed (kSampleFeed, smallKey);
    ASSERT_TRUE (smallSigned.isNotEmpty());
    // Raising the signature to the small key's exponent gives the digest of the document without
    // "sig", so the signature itself is sound and the rejection below rests only on
    // isUsableFeedKey.
    auto value = online::readSignatureInteger (sigOf (smallSigned));
    ASSERT_TRUE (smallKey.key().applyToValue (value));
    EXPECT_EQ (value, online::sha256BigInteger (online::jsonWithoutSig (parsed (smallSigned))));
    EXPECT_FALSE (online::isUsableFeedKey (smallKey.key()));
    EXPECT_FALSE (parseSignedJson (smallSigned, smallKey.key()).isObject());

    // The stored form cut short: the modulus loses digits and the key is too small.
    const auto cut = online::unmaskKey (testFeedKey().masked.dropLastCharacters (8), testFeedKey().seed);
    EXPECT_FALSE (parseSignedJson (signedFeed, cut).isObject());

    // Empty keys and a key whose exponent is 1 (which would accept the digest as its own signature).
    EXPECT_FALSE (parseSignedJson (signedFeed, juce::RSAKey()).isObject());
    // Keeps the text after the first comma of the public key and puts exponent 1 in front.
    const auto unitExponent = juce::RSAKey ("1," + testFeedKey().publicText.fromFirstOccurrenceOf (",", false, false));
    // With exponent 1, s^1 mod n equals s, so a signature equal to the digest would match if the
    // exponent were accepted.
    const auto digestAsSig = withSig (signedFeed, hexOf (online::sha256BigInteger (online::jsonWithoutSig (parsed (signedFeed)))));
    EXPECT_FALSE (parseSignedJson (digestAsSig, unitExponent).isObject());
}

TEST_F (SignedFeedTest, NumbersAreCoveredInTheirWrittenForm)
{
    // The tool replaces the "stale" signature, and the test signs a document that has a decimal
    // and an integer.
    const auto numbered = signFeed (R"({"product": "TARVO-20", "gain": 2.50, "count": 7, "sig": "stale"})");
    ASSERT_TRUE (numbered.isNotEmpty());
    // The tool writes 2.50 as 2.5, which is the text the following replaces look for.
    EXPECT_TRUE (numbered.contains ("\"gain\": 2.5,"));
    // 2.50 and 25e-1 parse to the same double as 2.5, so they verify; 2.6 is another value.
    EXPECT_TRUE (verifies (numbered.replace ("2.5,", "2.50,")));
    EXPECT_TRUE (verifies (numbered.replace ("2.5,", "25e-1,")));
    EXPECT_FALSE (verifies (numbered.replace ("2.5,", "2.6,")));
    EXPECT_FALSE (verifies (numbered.replace ("7,", "7.0,"))); // an integer and a double differ
}

TEST_F (SignedFeedTest, HostileOrMalformedTextsGiveNothing)
{
    // Builds levels opening brackets followed by as many closing ones, so deep (3) gives "[[[]]]".
    const auto deep = [] (int levels)
    {
        return juce::String::repeatedString ("[", levels) + juce::String::repeatedString ("]", levels);
    };
    // replace changes every "{", putting kMaxFeedTextBytes spaces after each, so the text passes
    // the size limit whatever else it holds.
    const auto padded = signedFeed.replace ("{", "{" + juce::String::repeatedString (" ", online::kMaxFeedTextBytes));

    const std::vector<std::pair<const char*, juce::String>> cases {
        { "empty", "" },
        { "not JSON", "<html>404</html>" },
        { "an array", "[" + signedFeed + "]" },
        { "cut off", signedFeed.dropLastCharacters (10) },
        { "nesting bomb", "{\"a\": " + deep (5000) + "}" },
        { "longer than a feed can be", padded },
        { "integer beyond int64", signedFeed.replace ("\"critical\"", "\"n\": 123456789012345678901234567890, \"critical\"") },
    };
    for (const auto& [name, text] : cases)
        EXPECT_TRUE (parseSignedJson (text, testFeedKey().key()).isVoid()) << name;

    // Brackets and digits inside strings, in either quote style, are text, not structure.
    EXPECT_TRUE (online::isWithinFeedBounds ("{\"notes\": [\"" + deep (20) + "\", '" + deep (20) + "', \"1234567890123456789012\"]}"));
    // An escaped quote does not end the string, so the brackets after it are still text.
    EXPECT_TRUE (online::isWithinFeedBounds ("{\"a\": \"\\\"" + deep (20) + "\"}"));
    // The outer object adds one level: kMaxFeedNesting - 1 arrays inside it reach kMaxFeedNesting
    // levels and pass, one more array fails.
    EXPECT_FALSE (online::isWithinFeedBounds ("{\"a\": " + deep (online::kMaxFeedNesting) + "}"));
    EXPECT_TRUE (online::isWithinFeedBounds ("{\"a\": " + deep (online::kMaxFeedNesting - 1) + "}"));
}
} // namespace
} // namespace tarvo::test
