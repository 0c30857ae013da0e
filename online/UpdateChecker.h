#pragma once

#include "online/UpdateInfo.h"

#include <JuceHeader.h>

#include <atomic>
#include <functional>
#include <mutex>

namespace tarvo::online
{
// Finds out whether a newer TARVO-20 has been published: automatically at most once a day while
// "checkForUpdates" is on, or at once when the user asks. The signed feed is fetched on the job
// thread "TARVO-20 online"; the result is kept here under a mutex, and listeners hear of it
// through a change message on the message thread. One checker serves every instance in the
// process. It shows nothing itself; its only log line is about a refused "updateUrl" setting.
class UpdateChecker : public juce::ChangeBroadcaster
{
public:
    // (address, request body, time-out in ms) → response text, empty on failure.
    using Fetch = std::function<juce::String (const juce::String&, const juce::String&, int)>;
    // Milliseconds since 1970-01-01 00:00 UTC.
    using Clock = std::function<juce::int64()>;

    enum CheckState
    {
        noCheckFinished = 0,
        upToDate = 1,
        updateFound = 2,
        checkFailed = 3,
        notSetUp = 4 // this build has no feed address (see online/BuildAddresses.h)
    };

    // The process's checker, made on the first call and kept until the library unloads.
    static UpdateChecker& getInstance();

    // A checker of its own with the given feed key and clock (the process's checker uses the
    // built-in key and the system clock). Construct and destroy on the message thread.
    UpdateChecker (juce::RSAKey feedKey, Clock clock);
    ~UpdateChecker() override;

    // Message thread. The editor window calls it when it opens: starts the day's check once per
    // checker, only while "checkForUpdates" is on and the build has a feed address.
    void checkIfDue();

    // Message thread. Checks at once whatever "checkForUpdates" says and always answers with a
    // change message; while a check is already running, that check's answer is the answer. In a
    // build without a feed address (updateChecksAreSetUp) it makes no request and answers notSetUp.
    void checkNow();

    // Verifies feeds with this key from the next check on (tests give the process's checker the
    // key of their own signed feeds). Message thread.
    void useFeedKey (juce::RSAKey key);

    // Gives up a request after this many milliseconds from the next check on (kRequestTimeoutMs
    // until then). Tests that hold the server's answer while they act give the process's checker
    // the bound of their own waits, so a slow machine cannot time the held request out. Any thread.
    void useRequestTimeout (int milliseconds);

    bool isUpdateAvailable() const;
    UpdateInfo getUpdateInfo() const;

    // One of CheckState: the outcome of the last finished check.
    int getCheckState() const noexcept { return checkState.load(); }

    // True exactly once per critical version (remembered in the settings across restarts).
    // Message thread; the toolbar asks on every change message.
    bool takeCriticalNotice();

    static void setCheckForUpdates (bool on);
    static bool isCheckForUpdatesOn();

    // The check itself, on the job thread: true when the feed names a newer version. Not
    // forced, it does nothing within 24 hours of the last check's start.
    bool runCheck (bool forced);

    static constexpr int kRequestTimeoutMs = 5000;
    static constexpr juce::int64 kCheckIntervalMs = 24 * 60 * 60 * 1000;

private:
    struct Outcome
    {
        bool ran = false;   // false: skipped by the 24-hour rule
        bool newer = false;
    };

    Outcome check (bool forced);
    void startCheck (bool forced);
    void runJob (bool forced);
    void postNotifyListeners();

    Fetch fetch;
    juce::RSAKey feedKey; // under resultMutex
    juce::String currentVersion { "1.0.7" };
    Clock clock;

    mutable std::mutex resultMutex;
    UpdateInfo info;
    bool updateAvailable = false;

    std::atomic<int> requestTimeoutMs { kRequestTimeoutMs }; // read on the job thread
    std::atomic<bool> dueCheckStarted { false };
    std::atomic<int> checkState { noCheckFinished };

    // Whether a check of this checker runs and whether the user has asked for its answer; one
    // lock makes "join the running check" and "finish and decide whether to answer" exclusive.
    std::mutex answerMutex;
    bool checkRunning = false;
    bool answerWanted = false;

    // Made on the message thread at construction, so the job thread only copies it; a message
    // posted for a checker that is gone by the time it is delivered does nothing.
    juce::WeakReference<UpdateChecker> self;

    JUCE_DECLARE_WEAK_REFERENCEABLE (UpdateChecker)
    JUCE_DECLARE_NON_COPYABLE (UpdateChecker)
};
} // namespace tarvo::online
