#include "online/UpdateChecker.h"

#include "online/FeedKey.h"
#include "online/HttpRequest.h"
#include "online/OnlineJobs.h"
#include "online/SignedFeed.h"
#include "online/UpdateFeed.h"
#include "online/UpdateFeedUrl.h"
#include "online/VersionCompare.h"
#include "base/SettingsStore.h"

namespace tarvo::online
{
namespace
{
juce::int64 systemClock()
{
    return juce::Time::currentTimeMillis();
}

juce::String criticalShownKey (const juce::String& version)
{
    return "criticalShown_" + version;
}
} // namespace

UpdateChecker& UpdateChecker::getInstance()
{
    // The slot is made first so that it outlives the checker: at library unload the checker's
    // destructor still stops the job that runs its check.
    updateJobSlot();
    static UpdateChecker checker (loadFeedKey(), systemClock);
    return checker;
}

UpdateChecker::UpdateChecker (juce::RSAKey key, Clock clockToUse)
    : fetch (httpRequest), feedKey (std::move (key)), clock (std::move (clockToUse))
{
    self = this;
}

UpdateChecker::~UpdateChecker()
{
    masterReference.clear();
    stopAllJobs();
}

void UpdateChecker::checkIfDue()
{
    if (! isCheckForUpdatesOn() || ! updateChecksAreSetUp())
        return;
    if (dueCheckStarted.exchange (true))
        return;
    startCheck (false);
}

void UpdateChecker::checkNow()
{
    if (! updateChecksAreSetUp())
    {
        // Nothing to ask: the answer is that this build has no feed address.
        checkState = notSetUp;
        postNotifyListeners();
        return;
    }
    startCheck (true);
}

void UpdateChecker::startCheck (bool forced)
{
    {
        const std::lock_guard<std::mutex> lock (answerMutex);
        if (checkRunning && ! hasRunningJob())
            checkRunning = answerWanted = false; // its thread was ended forcibly and never finished
        if (checkRunning)
        {
            // The running check answers this request too; none of its own is made.
            answerWanted = answerWanted || forced;
            return;
        }
        checkRunning = true;
    }

    if (! startJob (updateJobSlot(), [this, forced] { runJob (forced); }))
    {
        const std::lock_guard<std::mutex> lock (answerMutex);
        checkRunning = false;
    }
}

void UpdateChecker::runJob (bool forced)
{
    for (;;)
    {
        const auto outcome = check (forced);

        std::unique_lock<std::mutex> lock (answerMutex);
        if (juce::Thread::currentThreadShouldExit())
        {
            // Stopped (the last editor closed or the library unloads): nobody waits for it.
            checkRunning = answerWanted = false;
            return;
        }
        if (! outcome.ran && answerWanted)
        {
            // The user asked during an automatic check that the 24-hour rule skipped: check now.
            answerWanted = false;
            forced = true;
            continue;
        }

        const bool answer = forced || outcome.newer || answerWanted;
        checkRunning = answerWanted = false;
        lock.unlock();
        if (answer)
            postNotifyListeners();
        return;
    }
}

void UpdateChecker::postNotifyListeners()
{
    juce::MessageManager::callAsync ([checker = self]
    {
        if (auto* alive = checker.get())
            alive->sendChangeMessage();
    });
}

bool UpdateChecker::runCheck (bool forced)
{
    return check (forced).newer;
}

UpdateChecker::Outcome UpdateChecker::check (bool forced)
{
    const auto now = clock();
    if (! forced)
    {
        // 64-bit: the stored milliseconds passed the 32-bit range in 1970.
        const auto last = leadingInteger (settings::getValue ("lastUpdateCheck", "0"));
        if (last > now - kCheckIntervalMs) // now - last < 24 h, without overflow for any stored value
            return { false, isUpdateAvailable() };
    }

    const auto url = updateFeedUrl();
    if (url.isEmpty())
    {
        checkState = notSetUp; // no feed address in this build: no request
        return { true, isUpdateAvailable() };
    }

    // Before the request, so that a failed check also counts as the day's check.
    settings::setValue ("lastUpdateCheck", juce::String (now));

    const auto response = fetch (url, {}, requestTimeoutMs.load());
    juce::RSAKey key;
    {
        const std::lock_guard<std::mutex> lock (resultMutex);
        key = feedKey;
    }
    const auto feed = readUpdateFeed (parseSignedJson (response, key));
    if (! feed)
    {
        checkState = checkFailed;
        return { true, isUpdateAvailable() };
    }

    const bool newer = isNewerRelease (feed->latest, currentVersion);
    UpdateInfo published = newer ? *feed : UpdateInfo {};
    {
        const std::lock_guard<std::mutex> lock (resultMutex);
        updateAvailable = newer;
        info.swap (published);
    }
    // `published` now holds the earlier record and is released here, outside the lock.
    checkState = newer ? updateFound : upToDate;
    return { true, newer };
}

void UpdateChecker::useFeedKey (juce::RSAKey key)
{
    const std::lock_guard<std::mutex> lock (resultMutex);
    feedKey = std::move (key);
}

void UpdateChecker::useRequestTimeout (int milliseconds)
{
    requestTimeoutMs = milliseconds;
}

bool UpdateChecker::isUpdateAvailable() const
{
    const std::lock_guard<std::mutex> lock (resultMutex);
    return updateAvailable;
}

UpdateInfo UpdateChecker::getUpdateInfo() const
{
    const std::lock_guard<std::mutex> lock (resultMutex);
    return info;
}

bool UpdateChecker::takeCriticalNotice()
{
    bool available = false;
    UpdateInfo copy;
    {
        const std::lock_guard<std::mutex> lock (resultMutex);
        available = updateAvailable;
        copy = info;
    }
    if (! available || ! copy.critical)
        return false;

    const auto key = criticalShownKey (copy.latest);
    if (settings::getBoolValue (key, false))
        return false;
    settings::setValue (key, true);
    return true;
}

void UpdateChecker::setCheckForUpdates (bool on)
{
    settings::setValue ("checkForUpdates", on);
}

bool UpdateChecker::isCheckForUpdatesOn()
{
    return settings::getBoolValue ("checkForUpdates", true);
}
} // namespace tarvo::online
