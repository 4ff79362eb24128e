/*
 * Gives tracking tests a process state that starts and ends empty, a way to run frames until
 * something has happened, and a real collector whose tables can be read back. TrackingTest resets
 * the shared objects around each test, since tracker, store, clock and bridge outlive a single
 * one. Pump drives the tracker by alternating a frame with a short wait for HTTP answers.
 * CollectorHarness joins a database and a server, and its rows are the evidence of what arrived.
 */
#pragma once
// Shared set-up of the tracking tests: a fresh store, the desktop plugin with a network
// state the test can change, a virtual wall clock, and a collector on loopback.
#include "engine/core/FrameLoop.h"
#include "engine/core/GameClock.h"
#include "engine/native/DesktopPlugin.h"
#include "engine/native/NativeBridge.h"
#include "engine/net/HttpClient.h"
#include "engine/store/KeyValueStore.h"
#include "platform/KymUtils.h"
#include "services/CollectorServer.h"
#include "services/CollectorStore.h"
#include "services/QZBrokenNetworkLog.h"
#include "services/StarloftHelper.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

// The tracker and the collector must hold the same key for a sign to be accepted, so it is also
// the harness's default.
inline constexpr const char* kTestKey = "0123456789abcdef";

// 2026-03-04 10:00:00 local time.
inline GameClock::TimePoint LocalMoment(int year, int month, int day, int hour, int minute, double second) {
    std::tm tm{};
    // std::tm counts years from 1900 and months from 0, so March 2026 is 126 and 2.
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    // tm_sec holds whole seconds, so `second` is added below instead, which keeps a fraction such
    // as 1.5.
    tm.tm_sec = 0;
    // A negative value lets mktime work out whether daylight saving applies at that moment.
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    return std::chrono::system_clock::from_time_t(t) +
           std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(second));
}

inline std::int64_t UnixOf(GameClock::TimePoint t) {
    // The cast cuts off the fraction: 10.9 seconds become 10.
    return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

class TrackingTest : public ::testing::Test {
protected:
    void SetUp() override {
        StarloftHelper::Reset();
        KymUtils::Reset();
        KeyValueStore::Shared().DeleteAll();
        KeyValueStore::Shared().Save();
        // Offline from the start, so a test can launch and track before it allows traffic with
        // SetOnline(true).
        plugin = std::make_shared<DesktopPlugin>(KeyValueStore::Shared(), DesktopPlugin::Network::Offline, "TEST_CHANNEL");
        NativeBridge::Instance().SetPlugin(plugin);
        GameClock::SetMode(GameClock::Mode::Virtual);
        GameClock::SetNow(LocalMoment(2026, 3, 4, 10, 0, 0));
    }
    void TearDown() override {
        // The tracker is reset while the plugin is still in place; clock and store follow, so the
        // next test finds nothing of this one.
        StarloftHelper::Reset();
        NativeBridge::Instance().SetPlugin(nullptr);
        GameClock::Reset();
        KeyValueStore::Shared().DeleteAll();
        KeyValueStore::Shared().Save();
    }

    void SetOnline(bool online) {
        plugin->SetNetwork(online ? DesktopPlugin::Network::Wifi : DesktopPlugin::Network::Offline);
    }

    // Runs frames of `dt` game seconds, each waiting a little for answers, until `done`
    // holds or `maxFrames` ran. True when `done` held.
    bool Pump(const std::function<bool()>& done, int maxFrames = 400, float dt = 0.1f) {
        for (int i = 0; i < maxFrames; ++i) {
            // Checked before the frame, so a condition that already holds costs no frame and moves
            // no game time.
            if (done()) return true;
            FrameLoop::Main().RunFrame(dt);
            // Game time and real time are separate: 400 frames of 0.1 s are 40 game seconds, while
            // the waits asked for add up to 4 real seconds.
            HttpClient::Shared().WaitForCompletion(std::chrono::milliseconds(10));
        }
        // The last frame may have brought the condition about, so it is looked at once more.
        return done();
    }
    void Frames(int count, float dt = 0.1f) {
        // A condition that never holds makes Pump run exactly `count` frames.
        Pump([] { return false; }, count, dt);
    }

    // The messages waiting in the queue, parsed.
    static std::vector<nlohmann::json> Queued() {
        std::vector<nlohmann::json> out;
        for (const auto& text : QZBrokenNetworkLog::QueuedTexts()) out.push_back(nlohmann::json::parse(text));
        return out;
    }
    static std::vector<std::string> QueuedActions() {
        std::vector<std::string> out;
        // Reads the first entry of a message's "events" array; further entries would not show
        // here.
        for (const auto& m : Queued()) out.push_back(m["events"][0]["action"]);
        return out;
    }

    std::shared_ptr<DesktopPlugin> plugin;
};

// A collector on 127.0.0.1 with its database in a temporary file.
class CollectorHarness {
public:
    explicit CollectorHarness(std::string key = kTestKey) {
        // Process id and counter together give each harness its own file, even with two in one
        // test or test programs running side by side.
        static int counter = 0;
        m_path = ::testing::TempDir() + "collector_" + std::to_string(::getpid()) + "_" + std::to_string(++counter) + ".db";
        // An earlier process with the same id may have left a file, whose rows would spoil the
        // counts.
        std::filesystem::remove(m_path);
        std::string error;
        // EXPECT, because ASSERT returns from the function and cannot be used in a constructor.
        EXPECT_TRUE(m_store.Open(m_path, &error)) << error;
        m_server = std::make_unique<CollectorServer>(std::move(key), m_store);
    }
    ~CollectorHarness() {
        // The server goes down first, so no request writes while the files are removed.
        m_server->Stop();
        std::filesystem::remove(m_path);
        // SQLite keeps these two side files in write-ahead mode; remove does no harm when they are
        // absent.
        std::filesystem::remove(m_path + "-wal");
        std::filesystem::remove(m_path + "-shm");
    }
    // Port 0 lets the system choose, and the result is the port really bound. Passing that number
    // after Stop brings the collector back at the same address.
    int Start(int port = 0) {
        std::string error;
        const int bound = m_server->Start("127.0.0.1", port, &error);
        EXPECT_GT(bound, 0) << error;
        return bound;
    }
    void Stop() { m_server->Stop(); }
    std::string BaseUrl(int port) const { return "http://127.0.0.1:" + std::to_string(port); }
    CollectorServer& Server() { return *m_server; }
    CollectorStore& Store() { return m_store; }
    const std::string& Path() const { return m_path; }

    std::vector<CollectorStore::EventRow> Events() {
        std::vector<CollectorStore::EventRow> rows;
        std::string error;
        EXPECT_TRUE(m_store.Events(&rows, &error)) << error;
        return rows;
    }
    std::vector<std::string> Actions() {
        std::vector<std::string> out;
        for (const auto& r : Events()) out.push_back(r.action);
        return out;
    }

private:
    std::string m_path;
    // Declared before the server, which is built on it, so it is destroyed after it.
    CollectorStore m_store;
    std::unique_ptr<CollectorServer> m_server;
};
