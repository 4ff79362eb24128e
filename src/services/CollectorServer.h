#pragma once
// A small tracking collector for developers and operators. It accepts the tracking POST
// ("/track.do") and the install GET ("/installs.do/loft/APP?..."), checks each request's
// "sign" header against the signing key, and stores what it received in a CollectorStore.
// Answers: 200 stored (or already stored: a message is kept once, keyed by its
// signature), 401 bad signature, 400 malformed, 500 storage failure.
//
// For trying a client's failure handling it can also hold every answer back for a while
// or answer every request with a fixed status without storing anything.
#include <atomic>
#include <memory>
#include <string>
#include <thread>

class CollectorStore;
namespace httplib {
class Server;
}

class CollectorServer {
public:
    static constexpr std::size_t kMaxBodyBytes = 64 * 1024;

    CollectorServer(std::string appKey, CollectorStore& store);
    ~CollectorServer();  // stops
    CollectorServer(const CollectorServer&) = delete;
    CollectorServer& operator=(const CollectorServer&) = delete;

    // Binds `host` (port 0: a free port) and serves on a thread of its own. The bound
    // port, or -1 with `error` filled.
    int Start(const std::string& host, int port, std::string* error);
    void Stop();
    int Port() const { return m_port; }

    // 0 stores normally; another status answers every request with it and stores nothing.
    void SetForcedStatus(int status) { m_forcedStatus = status; }
    void SetDelayMs(int delayMs) { m_delayMs = delayMs; }

    // Requests stored, answered as already stored, refused (401 and 400).
    long Stored() const { return m_stored; }
    long Duplicates() const { return m_duplicates; }
    long Refused() const { return m_refused; }

    // The checks, reachable without a socket: the status the request gets.
    int HandleTrack(const std::string& sign, const std::string& body, std::string* answer);
    int HandleInstall(const std::string& sign, const std::string& target, std::string* answer);

private:
    bool SignatureMatches(const std::string& sign, const std::string& signedText) const;

    std::string m_appKey;
    CollectorStore& m_store;
    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = -1;
    std::atomic<int> m_forcedStatus{0};
    std::atomic<int> m_delayMs{0};
    std::atomic<long> m_stored{0};
    std::atomic<long> m_duplicates{0};
    std::atomic<long> m_refused{0};
    struct Lock;
    std::unique_ptr<Lock> m_lock;
};
