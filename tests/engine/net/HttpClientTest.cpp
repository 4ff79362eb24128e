/*
 * Runs the HTTP client against a real server on the loopback address, then checks reachability and
 * URI escaping separately. The callback of a finished request waits until completions are
 * delivered, which a test does directly, through DeliverUntil or by running a frame of an attached
 * loop. The server's routes differ in delay, status and size to provoke each outcome, and /seq
 * also records which requests arrived, so that the lane tests can tell a skipped request from a
 * failed one.
 */
#include "engine/native/DesktopPlugin.h"
#include "engine/native/NativeBridge.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpSlot.h"
#include "engine/net/Reachability.h"
#include "engine/net/UriEscape.h"
#include "engine/store/KeyValueStore.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// A loopback server for the client; stopped by the fixture.
class LoopbackServer {
public:
    // Routes are registered before the listening thread starts, and the constructor returns only
    // once the server is running, so a test can send its first request at once.
    LoopbackServer() {
        m_server.Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
        m_server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            // Joins two headers and the body with bars, so one string shows what the client really
            // sent.
            res.set_content(req.get_header_value("sign") + "|" + req.get_header_value("Content-Type") + "|" + req.body,
                            "text/plain");
        });
        m_server.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1]);
        });
        m_server.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            // Longer than the 0.2 s timeout of the failure test but well inside the default 5 s,
            // so the same route serves as a timeout and as a late answer.
            std::this_thread::sleep_for(800ms);
            res.set_content("late", "text/plain");
        });
        m_server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            // Ten bytes over the client's limit, so the request fails although its status is 200.
            res.set_content(std::string(HttpClient::kMaxAnswerBytes + 10, 'x'), "text/plain");
        });
        m_server.Get(R"(/seq/(\d+)/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
            const int n = std::stoi(req.matches[1]);
            // The wait comes before the entry in the list. Requests 1 to 4 with waits of 120, 90,
            // 60 and 30 ms, all sent at once, would therefore be recorded roughly backwards.
            std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(req.matches[2])));
            {
                // Handlers run on the server's threads while the test reads the list on its own,
                // so both sides take the lock.
                std::lock_guard lock(m_mutex);
                m_arrivals.push_back(n);
            }
            // The number is already recorded by now, so a request that gets the 500 still counts
            // as arrived.
            res.status = n == m_failAt ? 500 : 200;
        });
        // Binding separately from listening makes the port known before the thread starts, and
        // letting the system pick it avoids clashes with ports in use.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running()) std::this_thread::sleep_for(1ms);
    }
    ~LoopbackServer() {
        // Stopping makes listen_after_bind return so that the join can finish. A std::thread
        // destroyed while still joinable would end the program.
        m_server.stop();
        m_thread.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }
    std::vector<int> Arrivals() {
        std::lock_guard lock(m_mutex);
        // Returns a copy made under the lock, so the caller can go through it while handlers keep
        // adding.
        return m_arrivals;
    }
    // The number of the /seq request to answer with 500. The route takes digits only, so -1
    // matches none. Handlers read it without the lock, so set it while no /seq request is running.
    int m_failAt = -1;

private:
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
    std::mutex m_mutex;
    std::vector<int> m_arrivals;
};

// A port nothing listens on: bound without listening, then released.
int ClosedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zeroed, so the port is 0 and bind lets the system choose a free one, which getsockname then
    // reads back.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    // getsockname reads this as the size of the buffer, so it has to be set before the call.
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

// Delivers on the calling thread until done holds. The limit keeps a request that never finishes
// from hanging the run; the function does not report that it gave up, so callers check the outcome
// themselves.
void DeliverUntil(HttpClient& client, const std::function<bool()>& done, std::chrono::milliseconds limit = 20000ms) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < end) {
        // Waits 50 ms at most, so done and the limit are looked at again even when nothing
        // completes.
        client.WaitForCompletion(50ms);
        client.DeliverCompletions();
    }
}

HttpRequest Get(std::string url, double timeout = 5.0) {
    HttpRequest r;
    r.url = std::move(url);
    r.timeoutSeconds = timeout;
    return r;
}

class HttpClientTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order: the client first, then the loop, and the server
    // last, so it still runs while the client shuts down.
    LoopbackServer server;
    FrameLoop loop;  // outlives the client that may be attached to it
    HttpClient client;
};

TEST_F(HttpClientTest, CompletionRunsOnlyWhenDeliveredOnTheCallingThread) {
    std::vector<HttpResponse> got;
    std::thread::id ranOn;
    client.Send(Get(server.Url("/ok")), [&](const HttpResponse& r) {
        ranOn = std::this_thread::get_id();
        got.push_back(r);
    });
    ASSERT_TRUE(client.WaitForCompletion(5000ms));
    EXPECT_TRUE(got.empty()) << "nothing runs before the frame delivers it";
    // A finished request stays outstanding until its completion has been delivered.
    EXPECT_EQ(client.OutstandingCount(), 1u);
    EXPECT_EQ(client.DeliverCompletions(), 1u);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_TRUE(got[0].Succeeded());
    EXPECT_EQ(got[0].status, 200);
    EXPECT_EQ(got[0].body, "hello");
    EXPECT_EQ(client.OutstandingCount(), 0u);
}

TEST_F(HttpClientTest, PostCarriesBodyAndHeaders) {
    HttpRequest r;
    r.method = HttpRequest::Method::Post;
    r.url = server.Url("/echo");
    r.body = std::string("{\"a\":\"b\"}") + std::string(3000, 'z');  // long enough for curl to want 100-continue
    r.headers = {{"Content-Type", "application/json"}, {"sign", "abc123"}};
    std::string body;
    client.Send(r, [&](const HttpResponse& resp) { body = resp.body; });
    // The body is empty until the callback fills it, so it doubles as the sign that the answer has
    // come.
    DeliverUntil(client, [&] { return !body.empty(); });
    EXPECT_EQ(body, "abc123|application/json|" + r.body);
}

TEST_F(HttpClientTest, FailuresCarryAClearErrorText) {
    struct Case {
        std::string url;
        double timeout;
        long status;
        std::string error;  // expected start of the error text
    };
    // Status 0 means that no HTTP answer came. A code without a known name, such as 599, is
    // reported by number. The /big case keeps its 200, so the status alone does not tell success.
    // The last case expects an empty start, which matches whatever text comes, so only the failure
    // and the status count there.
    const std::vector<Case> cases = {
        {server.Url("/status/400"), 5, 400, "400 Bad Request"},
        {server.Url("/status/500"), 5, 500, "500 Internal Server Error"},
        {server.Url("/status/404"), 5, 404, "404 Not Found"},
        {server.Url("/status/599"), 5, 599, "HTTP 599"},
        {"http://127.0.0.1:" + std::to_string(ClosedPort()) + "/x", 5, 0, "Couldn't connect to server"},
        {server.Url("/slow"), 0.2, 0, "Timeout was reached"},
        {server.Url("/big"), 5, 200, "answer longer than"},
        {"file:///etc/hostname", 5, 0, "Unsupported protocol"},
        {"not a url", 5, 0, ""},
    };
    std::vector<HttpResponse> got(cases.size());
    std::size_t done = 0;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // The index is captured by value because the loop moves on before the callbacks run. The
        // results are sized beforehand, so answers may come in any order and still land beside
        // their case.
        client.Send(Get(cases[i].url, cases[i].timeout), [&, i](const HttpResponse& r) {
            got[i] = r;
            ++done;
        });
    }
    DeliverUntil(client, [&] { return done == cases.size(); });
    ASSERT_EQ(done, cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].url);
        EXPECT_FALSE(got[i].Succeeded());
        EXPECT_EQ(got[i].status, cases[i].status);
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        EXPECT_EQ(got[i].error.rfind(cases[i].error, 0), 0u) << got[i].error;
        EXPECT_FALSE(got[i].skipped);
    }
}

TEST_F(HttpClientTest, LaneKeepsOrderAndSkipsWhatFollowsAFailure) {
    // Later requests answer faster; outside a lane they would overtake the earlier ones.
    std::vector<int> order;
    for (int n = 1; n <= 4; ++n) {
        HttpRequest r = Get(server.Url("/seq/" + std::to_string(n) + "/" + std::to_string((5 - n) * 30)));
        r.lane = "a";
        client.Send(r, [&order, n](const HttpResponse& resp) {
            EXPECT_TRUE(resp.Succeeded());
            order.push_back(n);
        });
    }
    DeliverUntil(client, [&] { return order.size() == 4; });
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(server.Arrivals(), (std::vector<int>{1, 2, 3, 4}));

    // Of requests 5 to 8, the first succeeds, 6 gets the 500, and 7 and 8 are skipped without
    // reaching the server.
    server.m_failAt = 6;
    std::vector<HttpResponse> got(4);
    int finished = 0;
    for (int n = 5; n <= 8; ++n) {
        HttpRequest r = Get(server.Url("/seq/" + std::to_string(n) + "/0"));
        r.lane = "a";
        client.Send(r, [&, n](const HttpResponse& resp) {
            got[n - 5] = resp;
            ++finished;
        });
    }
    DeliverUntil(client, [&] { return finished == 4; });
    EXPECT_TRUE(got[0].Succeeded());
    EXPECT_EQ(got[1].error, "500 Internal Server Error");
    EXPECT_FALSE(got[1].skipped);
    EXPECT_TRUE(got[2].skipped);
    EXPECT_TRUE(got[3].skipped);
    EXPECT_EQ(server.Arrivals(), (std::vector<int>{1, 2, 3, 4, 5, 6})) << "skipped requests are never sent";

    // The lane stays stopped until it is resumed; other lanes are not affected.
    HttpResponse later, other, resumed;
    HttpRequest again = Get(server.Url("/seq/9/0"));
    again.lane = "a";
    // Sent while the lane is still stopped, so it is skipped even though the lane is resumed
    // before the callback gets to run.
    client.Send(again, [&](const HttpResponse& resp) { later = resp; });
    HttpRequest elsewhere = Get(server.Url("/seq/10/0"));
    elsewhere.lane = "b";
    client.Send(elsewhere, [&](const HttpResponse& resp) { other = resp; });
    client.ResumeLane("a");
    again.url = server.Url("/seq/11/0");
    client.Send(again, [&](const HttpResponse& resp) { resumed = resp; });
    // Skipped requests have their callbacks delivered as well, so waiting for zero outstanding
    // covers all three.
    DeliverUntil(client, [&] { return client.OutstandingCount() == 0; });
    EXPECT_TRUE(later.skipped);
    EXPECT_TRUE(other.Succeeded());
    EXPECT_TRUE(resumed.Succeeded());
    const auto arrivals = server.Arrivals();
    EXPECT_EQ(std::count(arrivals.begin(), arrivals.end(), 9), 0);
    EXPECT_EQ(std::count(arrivals.begin(), arrivals.end(), 11), 1);
}

TEST_F(HttpClientTest, CancelledCallbacksNeverRun) {
    bool ran = false;
    client.Send(Get(server.Url("/ok")), [&](const HttpResponse&) { ran = true; });
    client.CancelAll();
    // The cancelled request still finishes and ends the wait, but the delivery runs no callback
    // and counts none.
    ASSERT_TRUE(client.WaitForCompletion(5000ms));
    EXPECT_EQ(client.DeliverCompletions(), 0u);
    EXPECT_FALSE(ran);
}

TEST_F(HttpClientTest, SlotReportsOnlyTheLastRequest) {
    std::vector<std::string> got;
    {
        HttpSlot slot(client);
        slot.Send(Get(server.Url("/slow")), [&](const HttpResponse& r) { got.push_back("first " + r.body); });
        // The second request replaces the first in the slot. The answer from /slow would come
        // about 800 ms later and must not be reported after the newer one.
        slot.Send(Get(server.Url("/ok")), [&](const HttpResponse& r) { got.push_back("second " + r.body); });
        EXPECT_TRUE(slot.Busy());
        DeliverUntil(client, [&] { return client.OutstandingCount() == 0; });
        EXPECT_FALSE(slot.Busy());
        EXPECT_EQ(got, (std::vector<std::string>{"second hello"}));

        // The slot goes out of scope right after this, while the answer is still on its way.
        slot.Send(Get(server.Url("/slow")), [&](const HttpResponse&) { got.push_back("after the slot is gone"); });
    }
    DeliverUntil(client, [&] { return client.OutstandingCount() == 0; });
    EXPECT_EQ(got.size(), 1u) << "a destroyed slot is not called";
}

TEST_F(HttpClientTest, FrameLoopDeliversAtTheStartOfAFrame) {
    client.AttachTo(loop);
    std::vector<std::string> trace;
    loop.Add(FramePhase::Update, [&] { trace.push_back("update"); });
    client.Send(Get(server.Url("/ok")), [&](const HttpResponse&) { trace.push_back("completion"); });
    // The completion has to be ready before the frame starts, or the frame would run the update
    // alone.
    ASSERT_TRUE(client.WaitForCompletion(5000ms));
    loop.RunFrame(0.016f);
    EXPECT_EQ(trace, (std::vector<std::string>{"completion", "update"}));
}

TEST(ReachabilityTest, FollowsTheNativePlugin) {
    KeyValueStore store;
    store.OpenInMemory();
    NativeBridge& bridge = NativeBridge::Instance();
    // Without a plugin there is nobody to ask, and that counts as not reachable.
    bridge.SetPlugin(nullptr);
    EXPECT_EQ(Reachability::Current(), NetworkReachability::NotReachable);
    struct Case {
        DesktopPlugin::Network network;
        NetworkReachability expected;
        const char* name;
    };
    for (const Case& c : {Case{DesktopPlugin::Network::Wifi, NetworkReachability::ReachableViaLocalAreaNetwork, "ReachableViaLocalAreaNetwork"},
                          Case{DesktopPlugin::Network::Carrier, NetworkReachability::ReachableViaCarrierDataNetwork, "ReachableViaCarrierDataNetwork"},
                          Case{DesktopPlugin::Network::Offline, NetworkReachability::NotReachable, "NotReachable"}}) {
        // The plugin changes on each round and the answer must change with it, so Current may not
        // keep an earlier result.
        bridge.SetPlugin(std::make_shared<DesktopPlugin>(store, c.network, ""));
        EXPECT_EQ(Reachability::Current(), c.expected);
        EXPECT_STREQ(Reachability::Name(Reachability::Current()), c.name);
    }
    // The last plugin was built on the local store, so the bridge lets go of it before the store
    // is destroyed.
    bridge.SetPlugin(nullptr);
}

TEST(UriEscapeTest, OnlyUnreservedCharactersStay) {
    // Escaping works on bytes: 中 has three in UTF-8 and becomes %E4%B8%AD. Separators such as &, =
    // and / are escaped too, so a value can neither add a query parameter nor change the path. The
    // zero byte needs the explicit length of 3, since a plain literal would end there.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Pixel-7_a.b~", "Pixel-7_a.b~"},
        {"a b", "a%20b"},
        {"x&network=evil", "x%26network%3Devil"},
        {"../..?#/", "..%2F..%3F%23%2F"},
        {"+%", "%2B%25"},
        {"\xE4\xB8\xAD", "%E4%B8%AD"},
        {std::string("a\0b", 3), "a%00b"},
        {"", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(UriEscape::Escape(in), out) << in;
}

}  // namespace
