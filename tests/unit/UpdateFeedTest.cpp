// Reading a verified feed into an update record, and the version comparison it relies on.
#include "online/UpdateFeed.h"
#include "online/VersionCompare.h"
#include "tests/support/FeedSigning.h"

#include <gtest/gtest.h>

#include <functional>

namespace tarvo::test
{
namespace
{
using online::compareVersions;

TEST (VersionCompareTest, ComparesDottedVersionsPartByPart)
{
    struct Case { const char* a; const char* b; int expected; };
    const Case cases[] {
        { "1.0.8", "1.0.7", 1 },     { "1.0.7.1", "1.0.7", 1 },  { "1.0.7", "1.0.7", 0 },
        { "1.0.07", "1.0.7", 0 },    { "1.0.7.0", "1.0.7", 0 },  { "1.0", "1.0.7", -1 },
        { "beta.2", "1.0.7", -1 },   { "1.1", "1.0.99", 1 },     { "1.10", "1.9", 1 },
        { "2", "1.99.99", 1 },       { "", "1.0.7", -1 },        { "", "", 0 },
        { "", "0.0", 0 },            { " 1.0.8 \n", "1.0.8", 0 }, { "1..2", "1.0.2", 0 },
        { "1.0.7-rc1", "1.0.7", 0 }, { "1.0.7rc", "1.0.7", 0 },  { "1.-1", "1.0", -1 },
        { "1.+2", "1.2", 0 },        { "1. 3", "1.3", 0 },       { "v2", "1", -1 },
        // Parts beyond the int64 range saturate rather than wrap round to small or negative.
        { "1.99999999999999999999999", "1.9223372036854775806", 1 },
    };
    for (const auto& c : cases)
    {
        // Running every row the other way round as well checks that swapping the arguments only
        // flips the sign, and that equal pairs stay at zero.
        EXPECT_EQ (compareVersions (c.a, c.b), c.expected) << c.a << " vs " << c.b;
        EXPECT_EQ (compareVersions (c.b, c.a), -c.expected) << c.b << " vs " << c.a;
    }
}

// leadingInteger skips leading blanks, takes one optional sign and then reads digits up to the
// first non-digit. It gives 0 when there are no digits. The 13-digit value needs 64 bits, and a
// value too large for int64 stays at int64 max.
TEST (VersionCompareTest, LeadingIntegerReadsOnlyTheLeadingDigits)
{
    EXPECT_EQ (online::leadingInteger ("  -42abc"), -42);
    EXPECT_EQ (online::leadingInteger ("+7"), 7);
    EXPECT_EQ (online::leadingInteger ("abc"), 0);
    EXPECT_EQ (online::leadingInteger (""), 0);
    EXPECT_EQ (online::leadingInteger ("1765000000000"), 1765000000000);
    EXPECT_EQ (online::leadingInteger ("99999999999999999999"), std::numeric_limits<juce::int64>::max());
}

TEST (VersionCompareTest, NewerMeansANonEmptyLaterVersion)
{
    EXPECT_TRUE (online::isNewerRelease ("1.0.8", "1.0.7"));
    EXPECT_FALSE (online::isNewerRelease ("1.0.7.0", "1.0.7"));
    EXPECT_FALSE (online::isNewerRelease ("1.0.6", "1.0.7"));
    EXPECT_FALSE (online::isNewerRelease ("", "1.0.7"));
    EXPECT_FALSE (online::isNewerRelease ("", ""));
}

// kSampleFeed is the signed sample feed from the test support header. Its notes hold a non-ASCII
// character given as UTF-8 bytes, escaped quotes and a slash, and they must come out as plain
// text.
TEST (UpdateFeedTest, AVerifiedFeedFillsTheRecord)
{
    auto info = online::readUpdateFeed (juce::JSON::parse (kSampleFeed));
    ASSERT_TRUE (info.has_value());
    EXPECT_EQ (info->latest, "1.0.8");
    EXPECT_EQ (info->released, "2026-12-01");
    EXPECT_EQ (info->downloadUrl, "https://halvikdsp.example/download/TARVO-20-1.0.8.exe");
    EXPECT_EQ (info->notes, (juce::StringArray { "Faster preset browser",
                                                juce::String::fromUTF8 ("Fixes a crash \xe2\x80\x94 \"quoted\" notes/with slash") }));
    EXPECT_FALSE (info->critical);

    // Swapping with a default-built record shows the defaults: empty latest, no notes, critical
    // false.
    online::UpdateInfo empty;
    swap (empty, *info);
    EXPECT_EQ (empty.latest, "1.0.8");
    EXPECT_TRUE (info->latest.isEmpty() && info->notes.isEmpty() && ! info->critical);
}

// An empty "latest", an unknown "channel" member and an empty notes array all still give a record.
TEST (UpdateFeedTest, EmptyLatestAndExtraMembersAreAccepted)
{
    auto feed = juce::JSON::parse (kSampleFeed);
    feed.getDynamicObject()->setProperty ("latest", "");
    feed.getDynamicObject()->setProperty ("channel", "stable");
    feed.getDynamicObject()->setProperty ("notes", juce::Array<juce::var>());
    const auto info = online::readUpdateFeed (feed);
    ASSERT_TRUE (info.has_value());
    EXPECT_TRUE (info->latest.isEmpty());
    EXPECT_TRUE (info->notes.isEmpty());
}

// Only the product decides whether a verified feed counts; every other member falls back to its
// default or is cut to its bound, so a signed feed without its optional members still answers.
TEST (UpdateFeedTest, OnlyTheProductRejectsAVerifiedFeedOtherMembersTakeTheirDefaults)
{
    using Edit = std::function<void (juce::DynamicObject&)>;
    // Each Edit changes one member of a freshly parsed copy, so every case starts from the
    // unchanged sample.
    const auto set = [] (const char* name, juce::var value) -> Edit
    {
        return [name, value] (juce::DynamicObject& o) { o.setProperty (name, value); };
    };
    const auto drop = [] (const char* name) -> Edit
    {
        return [name] (juce::DynamicObject& o) { o.removeProperty (name); };
    };
    const auto chars = [] (int count) { return juce::String::repeatedString ("x", count); };
    const auto notes = [] (int count, int length)
    {
        juce::Array<juce::var> list;
        for (int i = 0; i < count; ++i)
            list.add (juce::String::repeatedString ("n", length));
        return juce::var (list);
    };
    // The download address is read from the "win" member of a "download" object, so the cases wrap
    // each address this way.
    const auto download = [] (const juce::var& win)
    {
        auto* object = new juce::DynamicObject();
        object->setProperty ("win", win);
        return juce::var (object);
    };

    // The product check matches case exactly, so a lower-case product rejects the feed just as a
    // missing one does.
    for (const auto& [name, edit] : std::vector<std::pair<const char*, Edit>> {
             { "product in lower case", set ("product", "tarvo-20") },
             { "product missing", drop ("product") } })
    {
        auto feed = juce::JSON::parse (kSampleFeed);
        edit (*feed.getDynamicObject());
        EXPECT_FALSE (online::readUpdateFeed (feed).has_value()) << name;
    }
    // A JSON value that is not an object, here a bare string, gives no record.
    EXPECT_FALSE (online::readUpdateFeed (juce::var ("TARVO-20")).has_value());

    // The sample's own record is read once, to compare against members a case leaves alone.
    const auto sample = *online::readUpdateFeed (juce::JSON::parse (kSampleFeed));
    const auto longNote = notes (1, online::kMaxNoteLength + 50);
    struct Case
    {
        const char* name;
        Edit edit;
        std::function<bool (const online::UpdateInfo&)> expected;
    };
    const std::vector<Case> cases {
        { "latest missing", drop ("latest"), [] (auto& i) { return i.latest.isEmpty(); } },
        { "latest a number", set ("latest", 2), [] (auto& i) { return i.latest == "2"; } },
        { "latest too long", set ("latest", "1." + chars (online::kMaxVersionLength)),
          [] (auto& i) { return i.latest.length() == online::kMaxVersionLength; } },
        { "released missing", drop ("released"), [] (auto& i) { return i.released.isEmpty(); } },
        { "released too long", set ("released", chars (online::kMaxReleasedLength + 1)),
          [] (auto& i) { return i.released == juce::String::repeatedString ("x", online::kMaxReleasedLength); } },
        { "critical missing", drop ("critical"), [] (auto& i) { return ! i.critical; } },
        { "critical true", set ("critical", true), [] (auto& i) { return i.critical; } },
        { "download missing", drop ("download"), [] (auto& i) { return i.downloadUrl.isEmpty() && ! i.hasDownloadUrl(); } },
        { "download a string", set ("download", "https://halvikdsp.example/"), [] (auto& i) { return i.downloadUrl.isEmpty(); } },
        { "download without win", set ("download", juce::var (new juce::DynamicObject())),
          [] (auto& i) { return i.downloadUrl.isEmpty(); } },
        { "address too long: none rather than a cut one",
          set ("download", download ("https://" + chars (online::kMaxDownloadUrlLength))),
          [] (auto& i) { return i.downloadUrl.isEmpty(); } },
        { "address at its limit", set ("download", download ("https://" + chars (online::kMaxDownloadUrlLength - 8))),
          [] (auto& i) { return i.downloadUrl.length() == online::kMaxDownloadUrlLength; } },
        { "notes missing", drop ("notes"), [] (auto& i) { return i.notes.isEmpty(); } },
        { "notes a string", set ("notes", "one note"), [] (auto& i) { return i.notes.isEmpty(); } },
        { "a note that is a number", set ("notes", juce::var (juce::Array<juce::var> { juce::var ("ok"), juce::var (3) })),
          [] (auto& i) { return i.notes.size() == 2 && i.notes[0] == "ok" && i.notes[1] == "3"; } },
        { "a long note is cut", set ("notes", longNote),
          [] (auto& i) { return i.notes.size() == 1 && i.notes[0].length() == online::kMaxNoteLength; } },
        { "too many notes: the first ones", set ("notes", notes (online::kMaxNotes + 5, 10)),
          [] (auto& i) { return i.notes.size() == online::kMaxNotes; } },
    };
    for (const auto& c : cases)
    {
        auto feed = juce::JSON::parse (kSampleFeed);
        c.edit (*feed.getDynamicObject());
        const auto info = online::readUpdateFeed (feed);
        ASSERT_TRUE (info.has_value()) << c.name;
        // The joined notes are printed so that a failing notes case shows what was read.
        EXPECT_TRUE (c.expected (*info)) << c.name << ": " << info->notes.joinIntoString ("|");
        // The other members are read as before.
        if (! juce::String (c.name).startsWith ("latest"))
        {
            // Only cases whose name starts with "latest" touch that member, so every other case
            // must leave it equal to the sample's.
            EXPECT_EQ (info->latest, sample.latest) << c.name;
        }
    }
}
// The signer warns the publisher about what the plug-in would fill in or cut.
TEST (UpdateFeedTest, ThePublisherHearsOfEveryIncompleteMember)
{
    // The unchanged sample raises no complaint.
    EXPECT_TRUE (online::feedMemberProblems (juce::JSON::parse (kSampleFeed)).isEmpty());

    // Three faults, one per member: "latest" is missing, "critical" is a string rather than a
    // bool, and the only note is 301 characters long. The problem count must be exactly 3.
    auto feed = juce::JSON::parse (kSampleFeed);
    feed.getDynamicObject()->removeProperty ("latest");
    feed.getDynamicObject()->setProperty ("critical", "yes");
    feed.getDynamicObject()->setProperty ("notes", juce::Array<juce::var> { juce::String::repeatedString ("n", 301) });
    const auto problems = online::feedMemberProblems (feed);
    EXPECT_EQ (problems.size(), 3) << problems.joinIntoString ("; ");
    // The message names the member in double quotes.
    EXPECT_TRUE (problems.joinIntoString ("; ").contains ("\"latest\"")) << problems.joinIntoString ("; ");
}

} // namespace
} // namespace tarvo::test
