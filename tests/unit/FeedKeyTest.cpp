// The stored feed key: keystream, masking and unmasking, and the key compiled into the library.
#include "online/FeedKey.h"
#include "online/SignedFeed.h"
#include "tests/support/FeedSigning.h"

#include <gtest/gtest.h>

namespace tarvo::test
{
namespace
{
juce::String hex (const std::vector<juce::uint8>& bytes)
{
    return juce::String::toHexString (bytes.data(), static_cast<int> (bytes.size()), 0);
}

TEST (FeedKeyTest, KeystreamIsTheDigestsOfSeedColonCounterConcatenated)
{
    // sha256sum of "tarvo-test-seed:0" and of "tarvo-test-seed:1".
    const juce::String block0 = "e475ca82e005e2acf499383121450d798beebc03c77c604739c2a75b24d4b2a3";
    EXPECT_EQ (hex (online::keystream ("tarvo-test-seed", 32)), block0);
    EXPECT_EQ (hex (online::keystream ("tarvo-test-seed", 33)), block0 + "d4");
    EXPECT_EQ (hex (online::keystream ("tarvo-test-seed", 5)), "e475ca82e0");
    EXPECT_TRUE (online::keystream ("tarvo-test-seed", 0).empty());
}

TEST (FeedKeyTest, UnmaskReversesMaskAndDropsThePadding)
{
    const juce::String text = "11,c0ffee";
    const auto masked = online::mask (text, "seed", 515);
    EXPECT_EQ (masked.length(), 1030);
    EXPECT_EQ (online::unmask (masked, "seed"), text);
    EXPECT_NE (online::unmask (masked, "seeD"), text);
    EXPECT_EQ (online::unmaskKey (masked, "seed").toString(), juce::RSAKey (text).toString());

    // No comma after unmasking: an empty key. A wrong seed almost surely gives garbage too.
    EXPECT_FALSE (online::unmaskKey (online::mask ("11c0ffee", "seed", 515), "seed").isValid());
    EXPECT_FALSE (online::isUsableFeedKey (online::unmaskKey (masked, "wrong seed")));
}

TEST (FeedKeyTest, TheBuiltInKeyFillsThe515StoredBytesAndIsUsable)
{
    const auto key = online::loadFeedKey();
    EXPECT_TRUE (online::isUsableFeedKey (key));
    EXPECT_EQ (online::feedKeyModulus (key).getHighestBit() + 1, 2048);

    // Cut short, the stored text gives a key that verifies nothing.
    EXPECT_EQ (key.toString().length(), 515); // "11," and 512 digits fill the stored bytes
}

#ifdef TARVO_FEED_TEST_PRIVATE_KEY
// Only in a TARVO_FEED_TEST_KEY build: the built-in key is the build tree's throw-away pair.
TEST (FeedKeyTest, TheBuiltInTestKeyAcceptsFeedsSignedWithItsPrivateHalf)
{
    TestFeedKey builtIn;
    builtIn.privateKey = juce::File (TARVO_FEED_TEST_PRIVATE_KEY);
    const auto signedFeed = signFeed (kSampleFeed, builtIn);
    EXPECT_TRUE (online::parseSignedJson (signedFeed, online::loadFeedKey()).isObject());
    EXPECT_FALSE (online::parseSignedJson (signFeed (kSampleFeed, testFeedKey()), online::loadFeedKey()).isObject());
}
#endif
} // namespace
} // namespace tarvo::test
