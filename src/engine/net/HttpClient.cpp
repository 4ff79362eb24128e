/*
 * Matches finished transfers with the callbacks that wait for them. Send files the callback under
 * a fresh id and passes the request to the worker, which is created on first use.
 * DeliverCompletions takes the finished batch and runs each callback still on file. Cancelling
 * only removes callbacks, so the transfers themselves go on.
 */
#include "engine/net/HttpClient.h"

#include "engine/core/Debuger.h"
#include "engine/net/HttpWorker.h"

HttpClient::HttpClient() = default;

HttpClient::~HttpClient() {
    // The hook captures `this`, so it has to leave the loop before the client is gone.
    if (m_loop && m_hook) m_loop->Remove(m_hook);
    m_worker.reset();
}

HttpClient::RequestId HttpClient::Send(HttpRequest request, Callback done) {
    if (!m_worker) m_worker = Worker::Create();
    const RequestId id = m_nextId++;
    m_callbacks.emplace(id, std::move(done));
    m_worker->Submit(id, std::move(request));
    return id;
}

std::size_t HttpClient::DeliverCompletions() {
    // A callback that calls this again gets 0, so deliveries never nest.
    if (!m_worker || m_delivering) return 0;
    m_delivering = true;
    std::size_t ran = 0;
    for (auto& [id, response] : m_worker->TakeFinished()) {
        auto it = m_callbacks.find(id);
        if (it == m_callbacks.end()) continue;  // cancelled
        // Moved out and erased before the call, because the callback may itself call Send or
        // CancelAll and change the map.
        Callback callback = std::move(it->second);
        m_callbacks.erase(it);
        ++ran;
        if (!callback) continue;
        try {
            callback(response);
        } catch (const std::exception& e) {
            // The batch has already left the worker, so an exception escaping here would lose the
            // answers behind it.
            Debuger::LogError(std::string("HTTP completion failed: ") + e.what());
        }
    }
    m_delivering = false;
    return ran;
}

bool HttpClient::WaitForCompletion(std::chrono::milliseconds timeout) {
    if (!m_worker) return false;
    return m_worker->WaitFinished(timeout);
}

void HttpClient::CancelAll() { m_callbacks.clear(); }

void HttpClient::ResumeLane(const std::string& lane) {
    // An empty name must stop here: the worker's Admit would take the marker for a laneless
    // request and start it.
    if (!m_worker || lane.empty()) return;
    m_worker->ResumeLane(lane);
}

void HttpClient::AttachTo(FrameLoop& loop) {
    if (m_loop && m_hook) m_loop->Remove(m_hook);
    m_loop = &loop;
    m_hook = loop.Add(FramePhase::Input, [this] { DeliverCompletions(); });
}

std::string HttpClient::StatusText(long status) {
    static const std::map<long, const char*> phrases = {
        {200, "OK"}, {201, "Created"}, {202, "Accepted"}, {204, "No Content"},
        {301, "Moved Permanently"}, {302, "Found"}, {304, "Not Modified"},
        {307, "Temporary Redirect"}, {308, "Permanent Redirect"},
        {400, "Bad Request"}, {401, "Unauthorized"}, {403, "Forbidden"}, {404, "Not Found"},
        {405, "Method Not Allowed"}, {408, "Request Timeout"}, {409, "Conflict"},
        {413, "Payload Too Large"}, {415, "Unsupported Media Type"}, {429, "Too Many Requests"},
        {500, "Internal Server Error"}, {501, "Not Implemented"}, {502, "Bad Gateway"},
        {503, "Service Unavailable"}, {504, "Gateway Timeout"},
    };
    auto it = phrases.find(status);
    if (it == phrases.end()) return "HTTP " + std::to_string(status);
    return std::to_string(status) + " " + it->second;
}

HttpClient& HttpClient::Shared() {
    // The loop exists before the client, so the client goes first at exit and can still
    // take its hook off the loop.
    FrameLoop& loop = FrameLoop::Main();
    static HttpClient client;
    static const bool attached = (client.AttachTo(loop), true);
    (void)attached;
    return client;
}
