// The update checker against a local HTTP server of the test's own (127.0.0.1 only): what each
// kind of answer gives, the daily rule on a faked clock, the job slot, the change messages and
// what happens when a checker or its job is stopped or gone. No test contacts any other address.
#include "online/BuildAddresses.h"
#include "online/DefaultApplication.h"
#include "online/HttpRequest.h"
#include "online/OnlineJobs.h"
#include "online/UpdateChecker.h"
#include "online/UpdateFeedUrl.h"
#include "base/LogWriter.h"
#include "base/SettingsStore.h"
#include "tests/support/EventWait.h"
#include "tests/support/FeedSigning.h"
#include "tests/support/LocalFeedServer.h"
#include "tests/support/RecordingOpener.h"
#include "tests/support/ScopedHome.h"

#include <gtest/gtest.h>

#include <memory>

namespace tarvo::test
{
namespace
{
using online::UpdateChecker;

constexpr juce::int64 kNow = 1'800'000'000'000; // 2027-01-15: far beyond the 32-bit range
constexpr juce::int64 kHourMs = 60 * 60 * 1000;

std::string feedJson (const juce::String& latest, bool critical = false)
{
    return (R"({ "product": "TARVO-20", "latest": ")" + latest + R"(", "released": "2027-01-10", )"
            + R"("critical": )" + (critical ? "true" : "false") + ", "
            + R"("download": { "win": "https://halvikdsp.example/TARVO-20-)" + latest + R"(.exe" }, )"
            + R"("notes": [ "First note", "Second note" ] })").toStdString();
}

std::string signedFeed (const juce::String& latest, bool critical = false)
{
    return signFeed (feedJson (latest, critical)).toStdString();
}

FeedReply answer (std::string body, int status = 200)
{
    FeedReply reply;
    reply.status = status;
    reply.body = std::move (body);
    return reply;
}

// Runs the message loop until the condition holds (bounded by eventTimeoutMs).
bool pumpUntil (const std::function<bool()>& condition)
{
    return waitFor (condition, [] { juce::MessageManager::getInstance()->runDispatchLoopUntil (5); });
}

// Delivers every message posted so far, and the messages those post in turn: a marker posted
// now runs after them, and a second marker posted from it runs after what they posted.
void flushMessages()
{
    std::atomic<bool> done { false };
    juce::MessageManager::callAsync ([&done] { juce::MessageManager::callAsync ([&done] { done = true; }); });
    ASSERT_TRUE (pumpUntil ([&done] { return done.load(); }));
}

struct MessageCounter : juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override
    {
        ++count;
        stateSeen = checker != nullptr ? checker->getCheckState() : -1;
    }
    UpdateChecker* checker = nullptr;
    int count = 0;
    int stateSeen = -1;
};

class UpdateCheckerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        for (const auto* key : { "lastUpdateCheck", "checkForUpdates", "updateUrl", "criticalShown_1.0.8", "criticalShown_1.0.9" })
            settings::removeValue (key);
        settings::setValue ("updateUrl", server.feedUrl());
        makeChecker();
    }

    void TearDown() override
    {
        if (checker != nullptr)
            checker->removeChangeListener (&messages);
        checker.reset();
        online::stopAllJobs();
        flushMessages();
    }

    void makeChecker()
    {
        if (checker != nullptr)
            checker->removeChangeListener (&messages);
        checker = std::make_unique<UpdateChecker> (testFeedKey().key(), [this] { return readClock(); });
        messages.checker = checker.get();
        checker->addChangeListener (&messages);
    }

    // Waits until the check's job has finished and every message it caused is delivered.
    void finishJob()
    {
        ASSERT_TRUE (pumpUntil ([] { return ! online::hasRunningJob(); }));
        flushMessages();
    }

    void checkNowAndWait()
    {
        checker->checkNow();
        finishJob();
    }

    // The server keeps its answer back until release() (or until it stops). The checker waits for
    // it as long as the test waits for any event, so however slow the machine, the test or a stop
    // ends the request, never the checker's own time-out.
    void holdReply (FeedReply reply = {})
    {
        reply.kind = FeedReply::Kind::hold;
        server.setReply (std::move (reply));
        checker->useRequestTimeout (eventTimeoutMs);
    }

    // The faked clock. While holdClock is set, a check that reads it waits there (on the job
    // thread) until the test clears it: a way to act while a check is known to be running.
    juce::int64 readClock()
    {
        clockEntered = true;
        waitFor ([this] { return ! holdClock.load(); }, [] { juce::Thread::sleep (2); });
        return now.load();
    }

    LocalFeedServer server;
    std::atomic<juce::int64> now { kNow };
    std::atomic<bool> holdClock { false }, clockEntered { false };
    MessageCounter messages;
    std::unique_ptr<UpdateChecker> checker;
};

TEST_F (UpdateCheckerTest, EachKindOfAnswerGivesItsOutcome)
{
    const auto newer = signedFeed ("1.0.8");
    auto tampered = newer;
    tampered.replace (tampered.find ("1.0.8"), 5, "1.0.9");
    auto notThisProduct = signFeed (juce::String (feedJson ("1.0.8")).replace ("\"TARVO-20\"", "\"tarvo-20\"")).toStdString();
    auto huge = answer ("{\"pad\": \"" + std::string (200 * 1024, 'x') + "\"}");
    auto hugeUnannounced = huge;
    hugeUnannounced.sendLength = false;

    struct Case { const char* name; FeedReply reply; int state; bool available; juce::String latest; };
    const Case cases[] {
        { "newer version", answer (newer), UpdateChecker::updateFound, true, "1.0.8" },
        { "newer by a fourth part", answer (signedFeed ("1.0.7.1")), UpdateChecker::updateFound, true, "1.0.7.1" },
        { "same version", answer (signedFeed ("1.0.7")), UpdateChecker::upToDate, false, {} },
        { "same version, written otherwise", answer (signedFeed ("1.0.07")), UpdateChecker::upToDate, false, {} },
        { "older version", answer (signedFeed ("1.0")), UpdateChecker::upToDate, false, {} },
        { "no latest version", answer (signedFeed ("")), UpdateChecker::upToDate, false, {} },
        { "bad signature", answer (tampered), UpdateChecker::checkFailed, false, {} },
        { "other product", answer (notThisProduct), UpdateChecker::checkFailed, false, {} },
        { "malformed JSON", answer ("{\"product\": \"TARVO-20\", \"latest\": "), UpdateChecker::checkFailed, false, {} },
        { "status 404 with a signed body", answer (newer, 404), UpdateChecker::checkFailed, false, {} },
        { "huge body", huge, UpdateChecker::checkFailed, false, {} },
        { "huge body without a length", hugeUnannounced, UpdateChecker::checkFailed, false, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        makeChecker();
        messages.count = 0;
        server.setReply (c.reply);
        const int requestsBefore = server.requestCount();

        checkNowAndWait();

        EXPECT_EQ (server.requestCount(), requestsBefore + 1);
        EXPECT_EQ (messages.count, 1);
        EXPECT_EQ (messages.stateSeen, c.state);
        EXPECT_EQ (checker->getCheckState(), c.state);
        EXPECT_EQ (checker->isUpdateAvailable(), c.available);
        const auto info = checker->getUpdateInfo();
        EXPECT_EQ (info.latest, c.latest);
        EXPECT_EQ (info.notes.size(), c.available ? 2 : 0);
    }
}

TEST_F (UpdateCheckerTest, ASignedFeedWithoutItsOptionalMembersStillAnswers)
{
    const auto longNote = std::string (400, 'n');
    struct Case { const char* name; std::string json; int state; int notes; };
    const Case cases[] {
        { "product and latest only", R"({ "product": "TARVO-20", "latest": "1.0.8" })", UpdateChecker::updateFound, 0 },
        { "product only", R"({ "product": "TARVO-20" })", UpdateChecker::upToDate, 0 },
        { "a note over 300 characters", R"({ "product": "TARVO-20", "latest": "1.0.8", "notes": [ ")" + longNote + R"(" ] })",
          UpdateChecker::updateFound, 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        makeChecker();
        server.setReply (answer (signFeed (c.json).toStdString()));
        checkNowAndWait();
        EXPECT_EQ (checker->getCheckState(), c.state);
        const auto info = checker->getUpdateInfo();
        EXPECT_EQ (info.notes.size(), c.notes);
        EXPECT_FALSE (info.critical);
        EXPECT_FALSE (info.hasDownloadUrl());
        if (c.notes > 0)
        {
            EXPECT_EQ (info.notes[0].length(), 300);
        }
    }
}

TEST_F (UpdateCheckerTest, AGoneServerFailsTheCheck)
{
    const auto url = server.feedUrl();
    server.stop();
    settings::setValue ("updateUrl", url);

    checkNowAndWait();

    EXPECT_EQ (checker->getCheckState(), UpdateChecker::checkFailed);
    EXPECT_EQ (messages.count, 1);
    EXPECT_EQ (settings::getValue ("lastUpdateCheck"), juce::String (kNow)); // still the day's check
}

TEST_F (UpdateCheckerTest, ABodyTrickledPastTheTimeLimitFailsTheCheck)
{
    // 600 bytes a second passes libcurl's own stall check; only the time limit ends it.
    FeedReply slow;
    slow.kind = FeedReply::Kind::trickle;
    slow.body = std::string (60 * 1024, ' ');
    server.setReply (slow);

    checkNowAndWait();

    EXPECT_EQ (checker->getCheckState(), UpdateChecker::checkFailed);
    EXPECT_EQ (messages.count, 1);
    EXPECT_TRUE (pumpUntil ([this] { return server.abandonedCount() == 1; }));
}

TEST_F (UpdateCheckerTest, AFailedCheckKeepsTheEarlierResult)
{
    server.setReply (answer (signedFeed ("1.0.9")));
    checkNowAndWait();
    server.setReply (answer ("not a feed"));
    checkNowAndWait();

    EXPECT_EQ (checker->getCheckState(), UpdateChecker::checkFailed);
    EXPECT_TRUE (checker->isUpdateAvailable());
    EXPECT_EQ (checker->getUpdateInfo().latest, "1.0.9");
    EXPECT_EQ (checker->getUpdateInfo().downloadUrl, "https://halvikdsp.example/TARVO-20-1.0.9.exe");

    // A successful check that finds nothing newer empties the record.
    server.setReply (answer (signedFeed ("1.0.7")));
    checkNowAndWait();
    EXPECT_FALSE (checker->isUpdateAvailable());
    EXPECT_TRUE (checker->getUpdateInfo().latest.isEmpty());
}

TEST_F (UpdateCheckerTest, TheRequestIsAGetOfTheFeedWithTheProductsUserAgent)
{
    server.setReply (answer (signedFeed ("1.0.7")));
    checkNowAndWait();

    const auto request = server.lastRequest();
    EXPECT_TRUE (request.startsWith ("GET /updates/tarvo-20.json HTTP/1.1\r\n")) << request;
    const auto expectedAgent = "User-Agent: TARVO-20/1.0.7 (" + juce::SystemStats::getOperatingSystemName() + ")\r\n";
    EXPECT_TRUE (request.contains (expectedAgent)) << request;
    EXPECT_EQ (request.indexOfIgnoreCase ("User-Agent:"), request.lastIndexOfIgnoreCase ("User-Agent:"));
}

TEST_F (UpdateCheckerTest, TheAutomaticCheckRunsAtMostOnceADay)
{
    struct Case { const char* name; juce::String stored; bool requested; };
    const Case cases[] {
        { "25 hours ago", juce::String (kNow - 25 * kHourMs), true },
        { "exactly 24 hours ago", juce::String (kNow - 24 * kHourMs), true },
        { "23 hours ago", juce::String (kNow - 23 * kHourMs), false },
        { "in the future (clock set back)", juce::String (kNow + 5 * kHourMs), false },
        { "not a number", "soon", true },
        { "never", {}, true },
        { "the lowest 64-bit value", "-9223372036854775808", true },
        { "beyond the 64-bit range", "99999999999999999999", false },
    };

    server.setReply (answer (signedFeed ("1.0.7")));
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        makeChecker();
        messages.count = 0;
        if (c.stored.isEmpty())
            settings::removeValue ("lastUpdateCheck");
        else
            settings::setValue ("lastUpdateCheck", c.stored);
        const int before = server.requestCount();

        checker->checkIfDue();
        finishJob();

        EXPECT_EQ (server.requestCount(), before + (c.requested ? 1 : 0));
        EXPECT_EQ (settings::getValue ("lastUpdateCheck"), c.requested ? juce::String (kNow) : c.stored);
        EXPECT_EQ (checker->getCheckState(), c.requested ? UpdateChecker::upToDate : UpdateChecker::noCheckFinished);
        EXPECT_EQ (messages.count, 0); // nothing newer: no message of its own
    }

    // A forced check ignores the stored time.
    settings::setValue ("lastUpdateCheck", juce::String (kNow + 5 * kHourMs));
    const int before = server.requestCount();
    checkNowAndWait();
    EXPECT_EQ (server.requestCount(), before + 1);
}

TEST_F (UpdateCheckerTest, TheDailyCheckStartsOncePerCheckerAndAnnouncesOnlyANewerVersion)
{
    server.setReply (answer (signedFeed ("1.0.8")));
    checker->checkIfDue();
    finishJob();
    EXPECT_EQ (server.requestCount(), 1);
    EXPECT_EQ (messages.count, 1);
    EXPECT_EQ (messages.stateSeen, UpdateChecker::updateFound);

    // A second editor, a day later on the faked clock: still no second automatic check.
    now = kNow + 48 * kHourMs;
    checker->checkIfDue();
    finishJob();
    EXPECT_EQ (server.requestCount(), 1);
    EXPECT_EQ (messages.count, 1);
}

TEST_F (UpdateCheckerTest, WithChecksTurnedOffOnlyTheUsersOwnRequestReachesTheServer)
{
    UpdateChecker::setCheckForUpdates (false);
    EXPECT_FALSE (UpdateChecker::isCheckForUpdatesOn());
    EXPECT_TRUE (settings::file().loadFileAsString().contains ("checkForUpdates"));
    server.setReply (answer (signedFeed ("1.0.8")));

    checker->checkIfDue();
    EXPECT_FALSE (online::hasRunningJob());
    finishJob();
    EXPECT_EQ (server.requestCount(), 0);
    EXPECT_EQ (messages.count, 0);
    EXPECT_FALSE (settings::containsKey ("lastUpdateCheck"));

    checkNowAndWait();
    EXPECT_EQ (server.requestCount(), 1);
    EXPECT_EQ (messages.stateSeen, UpdateChecker::updateFound);

    UpdateChecker::setCheckForUpdates (true);
    EXPECT_TRUE (UpdateChecker::isCheckForUpdatesOn());
}

TEST_F (UpdateCheckerTest, CheckNowDuringTheAutomaticCheckGetsThatChecksAnswerOnce)
{
    holdReply (answer (signedFeed ("1.0.7")));

    checker->checkIfDue();
    ASSERT_TRUE (pumpUntil ([this] { return server.requestCount() == 1; }));
    checker->checkNow();
    checker->checkNow();
    server.release();
    finishJob();

    EXPECT_EQ (server.requestCount(), 1); // no second request, no second thread
    EXPECT_EQ (messages.count, 1);        // answered, although nothing is newer
    EXPECT_EQ (messages.stateSeen, UpdateChecker::upToDate);

    // No stale answer afterwards, even when the next check is a quiet automatic one.
    flushMessages();
    EXPECT_EQ (messages.count, 1);
}

TEST_F (UpdateCheckerTest, CheckNowDuringAnAutomaticCheckThatTheDailyRuleSkipsStillChecks)
{
    server.setReply (answer (signedFeed ("1.0.7")));
    settings::setValue ("lastUpdateCheck", juce::String (kNow - kHourMs));
    holdClock = true;

    checker->checkIfDue();
    ASSERT_TRUE (pumpUntil ([this] { return clockEntered.load(); }));
    checker->checkNow();
    holdClock = false;
    finishJob();

    EXPECT_EQ (server.requestCount(), 1);
    EXPECT_EQ (messages.count, 1);
    EXPECT_EQ (messages.stateSeen, UpdateChecker::upToDate);
}

TEST_F (UpdateCheckerTest, StoppingCancelsAHangingRequestWithoutKillingTheThread)
{
    holdReply();

    checker->checkNow();
    ASSERT_TRUE (pumpUntil ([this] { return server.requestCount() == 1; }));

    EXPECT_TRUE (online::stopAllJobs());  // the job ended by itself: its request was cancelled
    EXPECT_FALSE (online::hasRunningJob());
    EXPECT_TRUE (pumpUntil ([this] { return server.abandonedCount() == 1; }));
    flushMessages();
    EXPECT_EQ (messages.count, 0);        // a stopped check answers nobody

    // The slot takes a new job afterwards.
    server.setReply (answer (signedFeed ("1.0.7")));
    checkNowAndWait();
    EXPECT_EQ (messages.stateSeen, UpdateChecker::upToDate);
}

TEST_F (UpdateCheckerTest, ACheckerGoingAwayStopsItsCheckAndDropsItsAnswer)
{
    // Gone while its request hangs (library unload).
    holdReply();
    checker->checkNow();
    ASSERT_TRUE (pumpUntil ([this] { return server.requestCount() == 1; }));
    checker->removeChangeListener (&messages);
    checker.reset();
    EXPECT_FALSE (online::hasRunningJob());
    EXPECT_TRUE (pumpUntil ([this] { return server.abandonedCount() == 1; }));

    // Gone after its answer was posted but before it was delivered.
    makeChecker();
    server.setReply (answer (signedFeed ("1.0.8")));
    checker->checkNow();
    // Waits without running the message loop, so the posted answer is still queued.
    waitFor ([] { return ! online::hasRunningJob(); }, [] { juce::Thread::sleep (5); });
    ASSERT_FALSE (online::hasRunningJob());
    EXPECT_EQ (messages.count, 0);
    checker.reset(); // with the listener still registered: only the gone checker could reach it
    flushMessages();
    EXPECT_EQ (messages.count, 0);
}

TEST_F (UpdateCheckerTest, ACriticalUpdateIsAnnouncedOncePerVersion)
{
    server.setReply (answer (signedFeed ("1.0.8", true)));
    checkNowAndWait();
    EXPECT_TRUE (checker->getUpdateInfo().critical);
    EXPECT_TRUE (checker->takeCriticalNotice());
    EXPECT_FALSE (checker->takeCriticalNotice());

    makeChecker(); // a restart: the stored key remembers the notice
    checkNowAndWait();
    EXPECT_FALSE (checker->takeCriticalNotice());

    server.setReply (answer (signedFeed ("1.0.9", true)));
    checkNowAndWait();
    EXPECT_TRUE (checker->takeCriticalNotice());

    server.setReply (answer (signedFeed ("1.1.0", false)));
    checkNowAndWait();
    EXPECT_FALSE (checker->takeCriticalNotice());
}

TEST (HttpRequestTest, AnswersOnlyWithTheBodyOfASuccessfulBoundedResponse)
{
    LocalFeedServer server;
    server.setReply (answer ("{\"a\": 1}"));
    EXPECT_EQ (online::httpRequest (server.feedUrl(), {}, 2000), "{\"a\": 1}");

    // A body exactly at the cap still arrives whole.
    server.setReply (answer (std::string (online::kMaxResponseBytes, 'x')));
    EXPECT_EQ (online::httpRequest (server.feedUrl(), {}, 2000).length(), online::kMaxResponseBytes);

    server.setReply (answer ("{\"a\": 1}", 500));
    EXPECT_TRUE (online::httpRequest (server.feedUrl(), {}, 2000).isEmpty());

    // With a body: a POST of JSON.
    server.setReply (answer ("ok"));
    EXPECT_EQ (online::httpRequest (server.feedUrl(), "{\"q\": 2}", 2000), "ok");
    EXPECT_TRUE (server.lastRequest().startsWith ("POST /updates/tarvo-20.json"));
    EXPECT_TRUE (server.lastRequest().contains ("Content-Type: application/json\r\n"));
}

TEST (UpdateFeedUrlTest, OnlyHttpsOrLoopbackHttpAddressesAreUsed)
{
    struct Case { const char* url; bool accepted; };
    const Case cases[] {
        { "https://updates.example.com/updates/tarvo-20.json", true },
        { "HTTPS://updates.example.com/x.json", true },
        { "https://updates.example.com:8443/x.json", true },
        { "http://127.0.0.1:8080/updates/tarvo-20.json", true },
        { "http://localhost/updates/tarvo-20.json", true },
        { "http://[::1]:9000/x.json", true },
        { "http://updates.example.com/updates/tarvo-20.json", false },
        { "http://localhost.example.com/x.json", false },
        { "http://127.0.0.1.example.com/x.json", false },
        { "http://127.0.0.1@updates.example.com/x.json", false },
        { "https://user:secret@updates.example.com/x.json", false },
        { "https:///x.json", false },
        { "ftp://updates.example.com/x.json", false },
        { "file:///etc/passwd", false },
        { "https://updates.example.com/x.json\r\nHost: other", false },
        { "https://updates.example.com/a b.json", false },
        { "", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (online::isAcceptedFeedUrl (c.url), c.accepted) << c.url;
}

TEST (UpdateFeedUrlTest, ARefusedSettingFallsBackToTheBuildsAddressWithOneLogLine)
{
    const auto logLines = [] {
        juce::StringArray lines;
        logFile().readLines (lines);
        lines.removeEmptyStrings();
        return lines;
    };
    // The build's address, or none while it is the placeholder.
    const auto builtIn = online::isPlaceholderAddress (online::kBuildFeedUrl) ? juce::String()
                                                                               : juce::String (online::kBuildFeedUrl);

    settings::removeValue ("updateUrl");
    const int before = logLines().size();
    EXPECT_EQ (online::updateFeedUrl(), builtIn);
    EXPECT_EQ (online::updateChecksAreSetUp(), builtIn.isNotEmpty());
    EXPECT_EQ (logLines().size(), before);

    settings::setValue ("updateUrl", "http://user:secret@updates.example.com/feed.json");
    EXPECT_EQ (online::updateFeedUrl(), builtIn);
    EXPECT_EQ (online::updateChecksAreSetUp(), builtIn.isNotEmpty()) << "a refused setting sets nothing up";
    const auto lines = logLines();
    ASSERT_EQ (lines.size(), before + 1);
    EXPECT_TRUE (lines[lines.size() - 1].contains ("updateUrl"));
    EXPECT_FALSE (lines[lines.size() - 1].contains ("secret"));
    // The line says what follows: the build's address, or no request at all in a build without one.
    EXPECT_EQ (lines[lines.size() - 1].contains ("no update request is made"), builtIn.isEmpty()) << lines[lines.size() - 1];
    EXPECT_EQ (lines[lines.size() - 1].contains ("using the build's address"), builtIn.isNotEmpty()) << lines[lines.size() - 1];

    // An accepted setting works in any build (a site's own mirror, the tests' local server).
    settings::setValue ("updateUrl", "https://mirror.halvikdsp.example/tarvo-20.json");
    EXPECT_EQ (online::updateFeedUrl(), "https://mirror.halvikdsp.example/tarvo-20.json");
    EXPECT_TRUE (online::updateChecksAreSetUp());
    settings::removeValue ("updateUrl");
}

TEST (BuildAddressesTest, PlaceholdersAreTheReservedExampleDomains)
{
    for (const auto& [address, placeholder] : { std::pair<const char*, bool> { "", true }, { "  ", true },
                                                { "https://updates.example.com/updates/tarvo-20.json", true },
                                                { "https://www.example.com", true }, { "https://EXAMPLE.org/x", true },
                                                { "https://example.net:8443/x", true },
                                                { "https://www.halvikdsp.com", false },
                                                { "https://notexample.com/x", false },
                                                { "https://example.com.halvikdsp.com/x", false } })
        EXPECT_EQ (online::isPlaceholderAddress (address), placeholder) << address;

    // The build's addresses are https; the defaults are the placeholders.
    for (const auto* address : { online::kBuildFeedUrl, online::kBuildWebUrl, online::kBuildManualUrl })
        EXPECT_TRUE (juce::String (address).startsWith ("https://")) << address;
}

TEST_F (UpdateCheckerTest, WithoutAFeedAddressNoCheckStartsAndCheckNowAnswersNotSetUp)
{
    if (! online::isPlaceholderAddress (online::kBuildFeedUrl))
        GTEST_SKIP() << "this build has a feed address";
    settings::removeValue ("updateUrl");

    checker->checkIfDue();
    checker->checkNow();
    EXPECT_FALSE (online::hasRunningJob()) << "no job, no request";
    flushMessages();
    EXPECT_EQ (messages.count, 1) << "the user's request is answered";
    EXPECT_EQ (messages.stateSeen, UpdateChecker::notSetUp);
    EXPECT_FALSE (checker->runCheck (true));
    EXPECT_EQ (checker->getCheckState(), UpdateChecker::notSetUp);
    EXPECT_FALSE (settings::containsKey ("lastUpdateCheck"));
    EXPECT_EQ (server.requestCount(), 0);
}

TEST (DownloadLinkTest, OnlyPlainHttpsAddressesAreOfferedAndOpened)
{
    struct Case { const char* url; bool offered; };
    const Case cases[] {
        { "https://halvikdsp.example/TARVO-20-1.0.8.exe", true },
        { "HTTPS://a", true },
        { "https://", false },
        { "http://halvikdsp.example/TARVO-20-1.0.8.exe", false },
        { "file:///tmp/x.exe", false },
        { "javascript:alert(1)", false },
        { "https://halvikdsp.example/TARVO 20.exe", false },
        { "https://halvikdsp.example/x.exe\n--help", false },
        { "", false },
    };
    for (const auto& c : cases)
    {
        online::UpdateInfo info;
        info.downloadUrl = c.url;
        EXPECT_EQ (info.hasDownloadUrl(), c.offered) << c.url;
    }

    // Every address handed to the desktop passes the one check: https, no white space, no
    // control character (C0, DEL, C1, Unicode spaces).
    const RecordingOpener opener (currentHome().getChildFile ("download-link"));
    for (const auto* refused : { "http://halvikdsp.example/x.exe", "https://", "https://halvikdsp.example/x.exe\n--help",
                                 "https://halvikdsp.example/a b", "https://halvikdsp.example/a\tb",
                                 "https://halvikdsp.example/a\x7f", "https://halvikdsp.example/a\xc2\x85" "b",
                                 "https://halvikdsp.example/a\xc2\xa0" "b", "https://halvikdsp.example/a\xe2\x80\xa8" "b",
                                 "$(touch /tmp/x)", "file:///etc/passwd" })
        EXPECT_FALSE (online::openWebAddress (juce::String::fromUTF8 (refused))) << refused;
    EXPECT_FALSE (opener.started());

    // An accepted address reaches the opener whole, as its one argument.
    const juce::String accepted ("https://halvikdsp.example/get?file=TARVO-20-1.0.8.exe&x=$(id)`id`");
    EXPECT_TRUE (online::openWebAddress (accepted));
    EXPECT_EQ (opener.waitForArguments(), juce::StringArray (juce::String ("1"), accepted));
}
} // namespace
} // namespace tarvo::test
