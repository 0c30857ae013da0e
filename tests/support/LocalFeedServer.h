#pragma once

// A small HTTP server for the update-check tests: it listens on 127.0.0.1 only, on a port the
// system picks, serves one connection at a time from its own thread and answers every request
// with the reply the test set. Every wait is bounded and the thread ends with the server.
#include <JuceHeader.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tarvo::test
{
struct FeedReply
{
    enum class Kind
    {
        answer,   // status line, headers and body at once
        trickle,  // headers, then the body in small pieces, slowly (until the client gives up)
        hold      // no answer until release() (then as answer) or until the server stops
    };

    Kind kind = Kind::answer;
    int status = 200;
    std::string body;
    bool sendLength = true; // Content-Length header; without it the body ends when the connection closes
};

class LocalFeedServer
{
public:
    LocalFeedServer()
    {
        listener = socket (AF_INET, SOCK_STREAM, 0);
        const int yes = 1;
        setsockopt (listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof (yes));
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
        address.sin_port = 0;
        if (bind (listener, reinterpret_cast<sockaddr*> (&address), sizeof (address)) == 0 && ::listen (listener, 4) == 0)
        {
            socklen_t length = sizeof (address);
            getsockname (listener, reinterpret_cast<sockaddr*> (&address), &length);
            boundPort = ntohs (address.sin_port);
        }
        thread = std::thread ([this] { serve(); });
    }

    ~LocalFeedServer() { stop(); }

    // Stops serving and closes the port: later connections are refused.
    void stop()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            stopping = true;
        }
        wake.notify_all();
        if (thread.joinable())
            thread.join();
        if (listener >= 0)
            close (listener);
        listener = -1;
    }

    int port() const { return boundPort; }
    juce::String feedUrl() const { return "http://127.0.0.1:" + juce::String (boundPort) + "/updates/tarvo-20.json"; }

    void setReply (FeedReply newReply)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        reply = std::move (newReply);
    }

    // Lets a held request be answered.
    void release()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            released = true;
        }
        wake.notify_all();
    }

    int requestCount() const { return requests.load(); }
    // Connections whose client hung up before the server had finished its reply.
    int abandonedCount() const { return abandoned.load(); }

    juce::String lastRequest() const
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return lastRequestText;
    }

private:
    static constexpr size_t kMaxRequestBytes = 16 * 1024;
    static constexpr int kPollMs = 20;
    static constexpr int kTrickleChunk = 150;     // bytes every kTrickleStepMs: above libcurl's
    static constexpr int kTrickleStepMs = 250;    // stall limit of 100 bytes/s, far below the feed size
    static constexpr int kTrickleSteps = 2000;    // ends by itself after about 500 s at most

    bool isStopping()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return stopping;
    }

    void serve()
    {
        while (! isStopping())
        {
            pollfd ready { listener, POLLIN, 0 };
            if (poll (&ready, 1, kPollMs) <= 0)
                continue;
            const int client = accept (listener, nullptr, nullptr);
            if (client < 0)
                continue;
            handle (client);
            close (client);
        }
    }

    // Reads the request head; false when the client closed or the server stops first.
    bool readRequest (int client, std::string& request)
    {
        char buffer[2048];
        while (request.find ("\r\n\r\n") == std::string::npos && request.size() < kMaxRequestBytes)
        {
            if (isStopping())
                return false;
            pollfd ready { client, POLLIN, 0 };
            if (poll (&ready, 1, kPollMs) <= 0)
                continue;
            const auto got = recv (client, buffer, sizeof (buffer), 0);
            if (got <= 0)
                return false;
            request.append (buffer, static_cast<size_t> (got));
        }
        return true;
    }

    static bool sendAll (int client, const std::string& data)
    {
        size_t sent = 0;
        while (sent < data.size())
        {
            const auto n = send (client, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            sent += static_cast<size_t> (n);
        }
        return true;
    }

    static bool clientHungUp (int client)
    {
        pollfd ready { client, POLLIN, 0 };
        char byte = 0;
        return poll (&ready, 1, 0) > 0 && recv (client, &byte, 1, MSG_PEEK) <= 0;
    }

    static std::string head (const FeedReply& r)
    {
        std::string text = "HTTP/1.1 " + std::to_string (r.status) + (r.status == 200 ? " OK" : " Not Found") + "\r\n"
                         + "Content-Type: application/json\r\nConnection: close\r\n";
        if (r.sendLength)
            text += "Content-Length: " + std::to_string (r.body.size()) + "\r\n";
        return text + "\r\n";
    }

    void handle (int client)
    {
        std::string request;
        if (! readRequest (client, request))
            return;

        FeedReply current;
        {
            const std::lock_guard<std::mutex> lock (mutex);
            lastRequestText = juce::String (request);
            current = reply;
            released = false;
        }
        ++requests;

        if (current.kind == FeedReply::Kind::hold && ! waitForRelease (client))
            return;

        if (current.kind != FeedReply::Kind::trickle)
        {
            if (! sendAll (client, head (current) + current.body))
                ++abandoned;
            return;
        }

        if (! sendAll (client, head (current)))
            return;
        for (int step = 0; step < kTrickleSteps && ! isStopping(); ++step)
        {
            if (! sendAll (client, std::string (kTrickleChunk, ' ')) || clientHungUp (client))
            {
                ++abandoned;
                return;
            }
            std::this_thread::sleep_for (std::chrono::milliseconds (kTrickleStepMs));
        }
    }

    // Waits for release(); false when the client hangs up or the server stops first.
    bool waitForRelease (int client)
    {
        for (;;)
        {
            {
                std::unique_lock<std::mutex> lock (mutex);
                wake.wait_for (lock, std::chrono::milliseconds (kPollMs), [this] { return released || stopping; });
                if (stopping)
                    return false;
                if (released)
                    return true;
            }
            if (clientHungUp (client))
            {
                ++abandoned;
                return false;
            }
        }
    }

    int listener = -1;
    int boundPort = 0;
    mutable std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    bool released = false;
    FeedReply reply;
    juce::String lastRequestText;
    std::atomic<int> requests { 0 };
    std::atomic<int> abandoned { 0 };
    std::thread thread;
};
} // namespace tarvo::test
