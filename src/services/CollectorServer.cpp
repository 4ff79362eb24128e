/*
 * Runs an HTTP server on its own thread and takes each signed request through signature check,
 * parser and store, in that order. The route handlers first apply the configured delay or forced
 * status, then leave the rest to HandleTrack or HandleInstall, which return the status and count
 * the outcome. Requests may run concurrently, so the counters are atomic and the store is entered
 * under one mutex. Start and Stop manage the server object and its thread together and have no
 * lock of their own.
 */
#include "services/CollectorServer.h"

#include "services/CollectorParser.h"
#include "services/CollectorStore.h"
#include "services/QZMessage.h"

#include <httplib.h>
#include <openssl/crypto.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <mutex>

struct CollectorServer::Lock {
    std::mutex mutex;  // the store is written by one request at a time
};

namespace {

long long NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::string Lower(std::string text) {
    // The unsigned char parameter matters because std::tolower is undefined for negative values,
    // and a header may contain any byte.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

CollectorServer::CollectorServer(std::string appKey, CollectorStore& store)
    : m_appKey(std::move(appKey)), m_store(store), m_lock(std::make_unique<Lock>()) {}

// Stop joins the thread; destroying a std::thread that is still joinable would end the program.
// The destructor is defined here because Server and Lock are incomplete types in the header.
CollectorServer::~CollectorServer() { Stop(); }

bool CollectorServer::SignatureMatches(const std::string& sign, const std::string& signedText) const {
    const std::string expected = QZMessage::Sign(signedText, m_appKey);
    const std::string given = Lower(sign);
    // An empty expected signature matches nothing, otherwise a missing header would pass. Sizes
    // are compared first because CRYPTO_memcmp reads the same number of bytes from both, in a time
    // that does not depend on where they differ.
    return !expected.empty() && given.size() == expected.size() &&
           CRYPTO_memcmp(given.data(), expected.data(), expected.size()) == 0;
}

int CollectorServer::HandleTrack(const std::string& sign, const std::string& body, std::string* answer) {
    // The signature covers the body exactly as received, so it is checked before parsing and a
    // wrongly signed body never reaches the parser.
    if (!SignatureMatches(sign, body)) {
        ++m_refused;
        *answer = "bad signature";
        return 401;
    }
    std::string error;
    const auto message = CollectorParser::ParseTrack(body, &error);
    if (!message) {
        ++m_refused;
        *answer = "malformed message: " + error;
        return 400;
    }
    // Taken only after the checks, so refused requests do not wait for the store. It is held until
    // the function returns.
    std::lock_guard lock(m_lock->mutex);
    // The signature is passed in lower case, so a repeat that differs only in the header's letter
    // case has the same key.
    switch (m_store.StoreTrack(Lower(sign), body, *message, NowSeconds(), &error)) {
        case CollectorStore::Outcome::Stored: ++m_stored; *answer = "stored"; return 200;
        case CollectorStore::Outcome::Duplicate: ++m_duplicates; *answer = "already stored"; return 200;
        // Leaves the switch for the shared 500 answer below. A storage failure changes none of the
        // three counters.
        case CollectorStore::Outcome::Failed: break;
    }
    // Request threads must not use the game's log, which belongs to the main thread.
    std::cerr << "collector: storing a message failed: " << error << std::endl;
    *answer = "storage failed";
    return 500;
}

int CollectorServer::HandleInstall(const std::string& sign, const std::string& target, std::string* answer) {
    // The signed text is the raw target with its query and percent escapes, so a client must sign
    // the very characters it sends.
    if (!SignatureMatches(sign, target)) {
        ++m_refused;
        *answer = "bad signature";
        return 401;
    }
    std::string error;
    const auto install = CollectorParser::ParseInstall(target, &error);
    if (!install) {
        ++m_refused;
        *answer = "malformed install request: " + error;
        return 400;
    }
    std::lock_guard lock(m_lock->mutex);
    switch (m_store.StoreInstall(Lower(sign), target, *install, NowSeconds(), &error)) {
        case CollectorStore::Outcome::Stored: ++m_stored; *answer = "stored"; return 200;
        case CollectorStore::Outcome::Duplicate: ++m_duplicates; *answer = "already stored"; return 200;
        case CollectorStore::Outcome::Failed: break;
    }
    std::cerr << "collector: storing an install failed: " << error << std::endl;
    *answer = "storage failed";
    return 500;
}

int CollectorServer::Start(const std::string& host, int port, std::string* error) {
    // Starting again first shuts down a running server. The counters are not reset and continue
    // across restarts.
    Stop();
    m_server = std::make_unique<httplib::Server>();
    httplib::Server& server = *m_server;
    server.set_payload_max_length(kMaxBodyBytes);
    server.set_read_timeout(5, 0);
    server.set_write_timeout(5, 0);
    // Clients send in bursts; a short keep-alive also lets Stop() finish quickly, since it
    // waits for the connections still open.
    server.set_keep_alive_timeout(1);
    // Holds the answer back or replaces it, as asked; true when the request is answered.
    auto interfere = [this](httplib::Response& res) {
        // The delay comes before the forced status, so the two can be combined. Both are atomics,
        // as they may be changed while requests are served.
        if (const int delay = m_delayMs.load(); delay > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        if (const int status = m_forcedStatus.load(); status != 0) {
            res.status = status;
            res.set_content("forced answer", "text/plain");
            return true;
        }
        return false;
    };
    // interfere is captured by value because the handler outlives this function's locals. Its own
    // capture is just this, so the collector must outlive the server.
    server.Post("/track.do", [this, interfere](const httplib::Request& req, httplib::Response& res) {
        if (interfere(res)) return;
        std::string answer;
        res.status = HandleTrack(req.get_header_value("sign"), req.body, &answer);
        res.set_content(answer, "text/plain");
    });
    server.Get(R"(/installs\.do/loft/.*)", [this, interfere](const httplib::Request& req, httplib::Response& res) {
        if (interfere(res)) return;
        std::string answer;
        res.status = HandleInstall(req.get_header_value("sign"), req.target, &answer);
        res.set_content(answer, "text/plain");
    });
    // Binding here, and not on the server thread, lets a failure be returned to the caller. Both
    // branches give the real port or a negative number.
    const int bound = port == 0 ? server.bind_to_any_port(host) : (server.bind_to_port(host, port) ? port : -1);
    if (bound < 0) {
        if (error) *error = "cannot listen on " + host + ":" + std::to_string(port);
        m_server.reset();
        return -1;
    }
    m_port = bound;
    // The thread uses the object owned by m_server, so that object must not be released before the
    // thread is joined.
    m_thread = std::thread([&server] { server.listen_after_bind(); });
    // Stop() before the loop runs would not reach it; wait until it does.
    for (int i = 0; i < 500 && !server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return bound;
}

void CollectorServer::Stop() {
    if (!m_server) return;
    // The order matters: stop makes the listening loop end, join waits for it, and only then may
    // the server be destroyed. Without a server the function returns early, so repeated calls do
    // nothing.
    m_server->stop();
    if (m_thread.joinable()) m_thread.join();
    m_server.reset();
    m_port = -1;
}
