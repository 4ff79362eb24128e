#pragma once
// Asynchronous HTTP. A transport (HttpWorker.h: libcurl on a worker thread on the desktop,
// the browser's fetch on the web) carries the transfers; finished requests wait in a queue
// until the main thread calls DeliverCompletions, which the frame loop does at the start
// of each frame, so a completion callback always runs on the main thread and never inside
// Send().
#include "engine/core/FrameLoop.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

class HttpClient {
public:
    using Callback = std::function<void(const HttpResponse&)>;
    using RequestId = std::uint64_t;

    // Answers longer than this are cut off and reported as failures: a server cannot make
    // the game hold an unbounded body.
    static constexpr std::size_t kMaxAnswerBytes = 1 << 20;

    HttpClient();
    ~HttpClient();  // stops the worker; transfers still running are abandoned
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Queues the request; `done` runs later on the main thread, exactly once (unless
    // CancelAll drops it first). Main thread only.
    RequestId Send(HttpRequest request, Callback done);

    // Lets a lane stopped by a failure carry requests again; requests sent after this call
    // go out, those sent before it stay skipped. Main thread only, like Send.
    void ResumeLane(const std::string& lane);

    // Runs the callbacks of every request finished so far, in the order they finished.
    // Requests that finish while this runs wait for the next call. Returns how many ran.
    std::size_t DeliverCompletions();
    // Blocks until at least one finished request waits for delivery, or the time is up
    // (tools and tests that have no frame loop of their own).
    bool WaitForCompletion(std::chrono::milliseconds timeout);

    // Requests sent whose callback has not run yet.
    std::size_t OutstandingCount() const { return m_callbacks.size(); }
    // Forgets every outstanding callback; their requests finish unobserved.
    void CancelAll();

    // Delivers completions at the start (input phase) of every frame of `loop`.
    void AttachTo(FrameLoop& loop);

    // "400 Bad Request", "503 Service Unavailable"; "HTTP 599" for codes without a phrase.
    static std::string StatusText(long status);

    // The client the game uses, attached to FrameLoop::Main().
    static HttpClient& Shared();

    struct Worker;  // the transport, HttpWorker.h

private:
    std::unique_ptr<Worker> m_worker;
    std::map<RequestId, Callback> m_callbacks;
    RequestId m_nextId = 1;
    FrameLoop* m_loop = nullptr;
    FrameLoop::Handle m_hook = 0;
    bool m_delivering = false;
};
