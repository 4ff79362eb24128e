/*
 * Drives StarloftHelper through launches, ad events, pauses and midnight, and reads the results
 * from the message queue and the store. The tests move GameClock by hand or run frames with a
 * fixed step, so session lengths and day changes come out as exact numbers. Init has to come
 * before Track, and the stored install key decides whether a launch also reports the install.
 * Session state such as the index and the time of the last pause lives in KeyValueStore.
 */
#include "TrackingTestSupport.h"

#include "support/LogCapture.h"

namespace {

class Starloft : public TrackingTest {
protected:
    // A failed ASSERT leaves only this helper, not the test that called it, so the test body would
    // still run on.
    void Launch() {
        StarloftHelper::Init("1150", kTestKey);
        ASSERT_NE(StarloftHelper::Instance(), nullptr);
    }
    // A launch that is not the first: no install facts in the queue.
    void LaunchAgain() {
        KeyValueStore::Shared().SetInt(StarloftHelper::kInstallKey, 1);
        Launch();
    }
    // An empty queue gives a null JSON value, so a comparison fails cleanly where back() on an
    // empty vector would be undefined.
    static nlohmann::json LastEvent() {
        const auto q = Queued();
        return q.empty() ? nlohmann::json() : q.back()["events"][0];
    }
    static int SessionIndex() { return KeyValueStore::Shared().GetInt(StarloftHelper::kSessionIndexKey, 0); }
};

TEST_F(Starloft, TrackBeforeInitIsDroppedWithAWarning) {
    LogCapture log;
    StarloftHelper::Track("newGuide", {"g1", 0});
    EXPECT_TRUE(log.Contains("未正确初始化[StarloftHelper],请在游戏启动调用StarloftHelper.Init!此次操作将不做统计!"));
    EXPECT_EQ(QZBrokenNetworkLog::Count(), 0u);
}

TEST_F(Starloft, AtMostEightValues) {
    LaunchAgain();
    LogCapture log;
    // With nine values the whole event is dropped; it is not cut down to the first eight.
    StarloftHelper::Track("e9", {1, 2, 3, 4, 5, 6, 7, 8, 9});
    EXPECT_TRUE(log.Contains("Starloft 统计参数不能超过8个!此次操作将不做统计!"));
    EXPECT_EQ(QZBrokenNetworkLog::Count(), 0u);
    StarloftHelper::Track("e8", {1, 2.5f, "three", 4, 5, 6, 7, 8});
    const auto message = Queued().at(0);
    const auto event = message["events"][0];
    EXPECT_EQ(event["action"], "e8");
    // The level is sent as a number, while the values beside it are always text, whatever type was
    // passed to Track.
    EXPECT_EQ(event["level"], 1);
    EXPECT_EQ(event["v2"], "2.5");
    EXPECT_EQ(event["v8"], "8");
    EXPECT_FALSE(event.contains("v9"));
    EXPECT_EQ(event["time"], std::to_string(UnixOf(GameClock::Now())));
    EXPECT_EQ(message["app"], "1150");
    EXPECT_EQ(message["client"], "Android");
    EXPECT_EQ(message["uid"], KymUtils::GetDeviceId());
    EXPECT_EQ(message["confVersion"], 1010);
    EXPECT_TRUE(message["fbid"].is_null());
}

TEST_F(Starloft, FirstLaunchReportsInstallAndDeviceOnce) {
    int installInits = 0, loginInits = 0;
    // The hooks must be set before Launch, because Init calls them. The first launch runs the
    // login hook twice and a later launch once, which gives the 2 and then the 3 expected below.
    StarloftHelper::SetHooks({[&] { ++installInits; }, [&] { ++loginInits; }, [] { return std::string("1401"); }});
    LogCapture log;
    Launch();
    EXPECT_EQ(KeyValueStore::Shared().GetInt(StarloftHelper::kInstallKey), 1);
    EXPECT_EQ(installInits, 1);
    EXPECT_EQ(loginInits, 2);
    EXPECT_EQ(QueuedActions(), (std::vector<std::string>{"install", "deviceinfo"}));
    const auto install = Queued()[0];
    EXPECT_EQ(install["confVersion"], 1401);
    EXPECT_EQ(install["events"][0]["v1"], KymUtils::GetDeviceType());
    EXPECT_EQ(install["events"][0]["v2"], KymUtils::GetOsFullName());
    EXPECT_EQ(install["events"][0]["v3"], "0");
    EXPECT_EQ(Queued()[1]["events"][0].size(), 3u + 8u);
    EXPECT_TRUE(log.Contains("tracking.install_url is not set"));

    // Save writes the queue to the store so that it outlives the Reset, and the next Launch reads
    // it back.
    QZBrokenNetworkLog::Save();
    StarloftHelper::Reset();
    StarloftHelper::SetHooks({[&] { ++installInits; }, [&] { ++loginInits; }, nullptr});
    Launch();
    EXPECT_EQ(installInits, 1) << "only the first launch";
    EXPECT_EQ(loginInits, 3);
    EXPECT_EQ(QueuedActions(), (std::vector<std::string>{"install", "deviceinfo"})) << "kept across the restart, not sent again";
}

TEST_F(Starloft, AdEventsCarryFailureAndNetwork) {
    LaunchAgain();
    StarloftHelper::TrackADS("interstitial", 3, 2, ADS_FAILED::Cooldown);
    EXPECT_EQ(LastEvent()["action"], "interstitial");
    EXPECT_EQ(LastEvent()["v1"], "3");
    EXPECT_EQ(LastEvent()["v2"], "2");
    EXPECT_EQ(LastEvent()["v3"], "Cooldown");
    EXPECT_EQ(LastEvent()["v4"], "NotReachable");
    // The overload without a name reports a rewarded video. No failure is sent as an empty v3
    // instead of being left out, so the network stays in v4.
    StarloftHelper::TrackADS(1, 5, ADS_FAILED::None);
    EXPECT_EQ(LastEvent()["action"], "rewardedVideo");
    EXPECT_EQ(LastEvent()["v3"], "");
    // The network is looked up for each event, so a change shows in the very next one.
    plugin->SetNetwork(DesktopPlugin::Network::Carrier);
    StarloftHelper::TrackADS(1, 5, ADS_FAILED::None);
    EXPECT_EQ(LastEvent()["v4"], "ReachableViaCarrierDataNetwork");
    EXPECT_EQ(StarloftHelper::Level(), 1);
}

TEST_F(Starloft, PauseReportsTheSessionAndResumeDecidesTheIndex) {
    LaunchAgain();
    // The background event keeps the fraction, 12.5, while the session record holds whole seconds
    // rounded down, 12.
    GameClock::MoveBy(12.5);
    StarloftHelper::OnApplicationPause(true);
    auto q = Queued();
    ASSERT_EQ(QueuedActions(), (std::vector<std::string>{"background", "sessionRecord"}));
    EXPECT_EQ(q[0]["events"][0]["v1"], "12.5");
    EXPECT_EQ(q[1]["events"][0]["v1"], "12");
    EXPECT_EQ(q[1]["events"][0]["v2"], "0");
    const std::int64_t pausedAt = UnixOf(GameClock::Now());
    EXPECT_EQ(KeyValueStore::Shared().GetString(StarloftHelper::kSessionOverKey), std::to_string(pausedAt));
    EXPECT_EQ(QZBrokenNetworkLog::StoredTexts().size(), 2u);
    EXPECT_FALSE(KeyValueStore::Shared().HasUnsavedWrites()) << "the queue is saved on a pause";

    struct Case {
        double away;  // seconds between pause and resume
        int indexStep;
    };
    // A new session begins only after more than 60 seconds away: 60 keeps the index and 61 raises
    // it. A negative time, from a clock set back, also counts as a new session. The login event is
    // sent in each case.
    for (const Case& c : {Case{59, 0}, Case{60, 0}, Case{61, 1}, Case{-5, 1}, Case{3600, 1}}) {
        SCOPED_TRACE(c.away);
        // Each case starts from the same moment, so the clock shifts of earlier cases do not add
        // up.
        GameClock::SetNow(LocalMoment(2026, 3, 4, 10, 0, 0));
        StarloftHelper::OnApplicationPause(true);
        const int before = SessionIndex();
        GameClock::MoveBy(c.away);
        StarloftHelper::OnApplicationPause(false);
        EXPECT_EQ(SessionIndex(), before + c.indexStep);
        EXPECT_EQ(LastEvent()["action"], "login");
    }
}

TEST_F(Starloft, NoSessionRecordForASessionUnderOneSecond) {
    LaunchAgain();
    // 0.4 seconds round down to 0, and a session of 0 whole seconds gets no record, though the
    // background event still goes out.
    GameClock::MoveBy(0.4);
    StarloftHelper::OnApplicationPause(true);
    EXPECT_EQ(QueuedActions(), (std::vector<std::string>{"background"}));
}

TEST_F(Starloft, AClockTurnedBackReportsAnEmptySessionNotANegativeOne) {
    LaunchAgain();
    // The session would come out as minus one day; it is held at 0, which also suppresses the
    // record.
    GameClock::MoveBy(-86400);
    StarloftHelper::OnApplicationPause(true);
    ASSERT_EQ(QueuedActions(), (std::vector<std::string>{"background"}));
    EXPECT_EQ(LastEvent()["v1"], "0");
}

TEST_F(Starloft, MalformedSessionOverReadsAsZero) {
    LaunchAgain();
    KeyValueStore::Shared().SetString(StarloftHelper::kSessionOverKey, "12x");
    LogCapture log;
    StarloftHelper::OnApplicationPause(false);
    // Read as 0, the last pause lies decades back, so the resume counts as a new session and the
    // index goes from 0 to 1.
    EXPECT_EQ(SessionIndex(), 1);
    EXPECT_TRUE(log.Contains("SessionOver is not a number"));
}

TEST_F(Starloft, MidnightClosesTheDayAndOpensTheNext) {
    GameClock::SetNow(LocalMoment(2026, 3, 4, 23, 59, 57.5));
    LaunchAgain();
    const int before = SessionIndex();
    // 35 frames of 0.1 seconds cover 3.5 seconds, with a check about once a second. The tick near
    // 23:59:59.5 closes the session 2 seconds after launch, hence the "2" below, and the next tick
    // opens the new day with a login.
    Frames(35, 0.1f);  // ticks near 23:59:58.5, 23:59:59.5 and 00:00:00.5
    EXPECT_EQ(QueuedActions(), (std::vector<std::string>{"background", "sessionRecord", "login"}));
    const auto q = Queued();
    EXPECT_EQ(q[1]["events"][0]["v1"], "2");
    EXPECT_EQ(SessionIndex(), before + 1);
    // Closing the day is not a pause, so no pause time may be left behind for a later resume to
    // measure from.
    EXPECT_EQ(KeyValueStore::Shared().GetString(StarloftHelper::kSessionOverKey, "0"), "0");
    Frames(20, 0.1f);
    EXPECT_EQ(Queued().size(), 3u) << "each once";
}

TEST_F(Starloft, LongFramesNeitherMissNorRepeatMidnight) {
    GameClock::SetNow(LocalMoment(2026, 3, 4, 23, 59, 57.5));
    LaunchAgain();
    // Four frames cover 6.8 seconds and end near 00:00:04.3, so midnight falls inside a frame and
    // not on its edge.
    Frames(4, 1.7f);  // two ticks can fall in one frame, and one frame can pass two seconds
    EXPECT_EQ(QueuedActions(), (std::vector<std::string>{"background", "sessionRecord", "login"}));
    // This goes back to about 23:59:34, and the 20 seconds that follow end near 23:59:54. Midnight
    // is not crossed again, so no new events are due.
    GameClock::MoveBy(-30);  // a clock set back fires nothing by itself
    Frames(20, 1.0f);
    EXPECT_EQ(QueuedActions(), (std::vector<std::string>{"background", "sessionRecord", "login"}));
}

}  // namespace
