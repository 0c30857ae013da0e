#pragma once

// Test feeds signed by the real signing tool (tools/feed-sign) with throw-away key pairs that are
// generated when the tests first ask for them, in a temporary folder of the test process. No
// private key exists in the source tree.
#include "online/FeedKey.h"

#include <JuceHeader.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace tarvo::test
{
struct ToolRun
{
    int exitCode = -1;
    juce::String output; // stdout and stderr
};

inline ToolRun runFeedSignTool (const juce::StringArray& arguments)
{
    juce::StringArray command { TARVO_FEED_SIGN_PATH };
    command.addArray (arguments);
    juce::ChildProcess process;
    ToolRun run;
    if (! process.start (command))
        return run;
    run.output = process.readAllProcessOutput();
    process.waitForProcessToFinish (120000);
    run.exitCode = static_cast<int> (process.getExitCode());
    return run;
}

struct TestFeedKey
{
    juce::File privateKey;
    juce::String publicText;   // "exponent,modulus"
    juce::String seed;
    juce::String masked;       // publicText masked with seed, as the library stores its key

    // The key exactly as the update check builds it from stored constants.
    juce::RSAKey key() const { return online::unmaskKey (masked, seed); }
    juce::BigInteger modulus() const
    {
        juce::BigInteger n;
        n.parseString (publicText.fromFirstOccurrenceOf (",", false, false), 16);
        return n;
    }
};

// One folder for the whole process, made on first use and removed at exit (kept with
// TARVO_KEEP_TEST_HOME). It lies outside HOME on purpose: the key pairs are cached for the process,
// while a test's scoped HOME is deleted when that test ends.
class FeedKeyFolder
{
public:
    FeedKeyFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarvo-feed-keys-XXXXXX").string();
        if (const char* made = mkdtemp (pattern.data()); made != nullptr)
            path = made;
    }
    ~FeedKeyFolder()
    {
        std::error_code ignored;
        if (! path.empty() && std::getenv ("TARVO_KEEP_TEST_HOME") == nullptr)
            std::filesystem::remove_all (path, ignored);
    }
    FeedKeyFolder (const FeedKeyFolder&) = delete;
    FeedKeyFolder& operator= (const FeedKeyFolder&) = delete;

    juce::File folder() const { return juce::File (juce::String (path)); }

private:
    std::string path;
};

inline juce::File feedTestFolder()
{
    static const FeedKeyFolder keys;
    return keys.folder();
}

// Key pairs by modulus size and number, each made on first use.
inline const TestFeedKey& testFeedKey (int bits = 2048, int pair = 0)
{
    static std::map<std::pair<int, int>, TestFeedKey> keys;
    if (auto found = keys.find ({ bits, pair }); found != keys.end())
        return found->second;

    TestFeedKey made;
    const auto name = juce::String (bits) + "-" + juce::String (pair);
    made.privateKey = feedTestFolder().getChildFile ("key-" + name + ".pem");
    made.seed = "test seed " + name;
    const auto generated = runFeedSignTool ({ "genkey", "--private", made.privateKey.getFullPathName(),
                                              "--bits", juce::String (bits) });
    EXPECT_EQ (generated.exitCode, 0) << generated.output;
    made.publicText = runFeedSignTool ({ "pubkey", "--private", made.privateKey.getFullPathName() }).output.trim();
    made.masked = runFeedSignTool ({ "pubkey", "--private", made.privateKey.getFullPathName(),
                                     "--seed", made.seed }).output.trim();
    return keys.emplace (std::make_pair (bits, pair), made).first->second;
}

// The feed text signed by the tool; empty when the tool failed.
inline juce::String signFeed (const juce::String& feedJson, const TestFeedKey& key = testFeedKey())
{
    const auto in = feedTestFolder().getNonexistentChildFile ("feed", ".json");
    const auto out = feedTestFolder().getNonexistentChildFile ("signed", ".json");
    in.replaceWithText (feedJson);
    const auto run = runFeedSignTool ({ "sign", "--private", key.privateKey.getFullPathName(),
                                        "--in", in.getFullPathName(), "--out", out.getFullPathName() });
    EXPECT_EQ (run.exitCode, 0) << run.output;
    return run.exitCode == 0 ? out.loadFileAsString() : juce::String();
}

// A release feed as the maker publishes it, laid out by hand (not in canonical form).
inline const char* const kSampleFeed = R"({
    "product": "TARVO-20",
    "latest": "1.0.8",
    "released": "2026-12-01",
    "critical": false,
    "download": { "win": "https://halvikdsp.example/download/TARVO-20-1.0.8.exe" },
    "notes": [ "Faster preset browser", "Fixes a crash \u2014 \"quoted\" notes/with slash" ]
})";
} // namespace tarvo::test
