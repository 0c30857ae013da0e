#include "online/HttpRequest.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace tarvo::online
{
namespace
{
constexpr int kMaxRedirects = 5;
constexpr int kReadChunkBytes = 4096;

// Cancels a request from outside the requesting thread when its time limit passes or when the
// job thread that makes it is asked to stop, so a stop never has to kill the thread. JUCE's
// libcurl stream may be cancelled from another thread; the requester then sees an error at once.
class RequestGuard : private juce::Thread::Listener
{
public:
    RequestGuard (juce::WebInputStream& streamToGuard, int limitMs)
        : stream (streamToGuard),
          deadline (std::chrono::steady_clock::now() + std::chrono::milliseconds (limitMs)),
          requester (juce::Thread::getCurrentThread())
    {
        if (requester != nullptr)
        {
            requester->addListener (this);
            if (requester->threadShouldExit()) // asked before the listener was in place
                exitSignalSent();
        }
        watcher = std::thread ([this] { watch(); });
    }

    ~RequestGuard() override
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            finished = true;
        }
        wake.notify_all();
        watcher.join();
        if (requester != nullptr)
            requester->removeListener (this);
    }

private:
    void exitSignalSent() override
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            stopAsked = true;
        }
        wake.notify_all();
    }

    void watch()
    {
        std::unique_lock<std::mutex> lock (mutex);
        wake.wait_until (lock, deadline, [this] { return finished || stopAsked; });
        if (finished)
            return;
        lock.unlock();
        stream.cancel();
    }

    juce::WebInputStream& stream;
    const std::chrono::steady_clock::time_point deadline;
    juce::Thread* const requester;
    std::mutex mutex;
    std::condition_variable wake;
    bool finished = false;
    bool stopAsked = false;
    std::thread watcher;
};

bool isAcceptedStatus (int statusCode)
{
    return statusCode == 0 || statusCode == 200;
}

// The body, or nothing when it is longer than kMaxResponseBytes or the transfer failed.
std::optional<juce::MemoryBlock> readCappedBody (juce::WebInputStream& stream)
{
    if (stream.getTotalLength() > kMaxResponseBytes)
        return std::nullopt;

    juce::MemoryBlock body;
    char chunk[kReadChunkBytes];
    while (! stream.isExhausted())
    {
        const int got = stream.read (chunk, kReadChunkBytes);
        if (got <= 0)
            break;
        if (body.getSize() + static_cast<size_t> (got) > static_cast<size_t> (kMaxResponseBytes))
            return std::nullopt;
        body.append (chunk, static_cast<size_t> (got));
    }
    if (stream.isError())
        return std::nullopt;
    return body;
}
} // namespace

juce::String userAgent()
{
    return juce::String ("TARVO-20") + "/" + "1.0.7" + " (" + juce::SystemStats::getOperatingSystemName() + ")";
}

juce::String httpRequest (const juce::String& url, const juce::String& body, int timeoutMs)
{
    const bool hasBody = body.isNotEmpty();
    const auto address = hasBody ? juce::URL (url).withPOSTData (body) : juce::URL (url);

    juce::String headers = "User-Agent: " + userAgent();
    if (hasBody)
        headers << "\r\nContent-Type: application/json";

    juce::WebInputStream stream (address, hasBody);
    stream.withExtraHeaders (headers)
          .withConnectionTimeout (timeoutMs)
          .withNumRedirectsToFollow (kMaxRedirects);

    const RequestGuard guard (stream, juce::jmax (0, timeoutMs) + kBodyTimeAllowanceMs);
    if (! stream.connect (nullptr) || stream.isError() || ! isAcceptedStatus (stream.getStatusCode()))
        return {};

    const auto received = readCappedBody (stream);
    if (! received)
        return {};
    return juce::String::createStringFromData (received->getData(), static_cast<int> (received->getSize()));
}
} // namespace tarvo::online
