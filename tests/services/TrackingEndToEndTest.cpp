// The tracker against a collector on loopback: tracker -> HTTP -> collector -> SQLite.
#include "TrackingTestSupport.h"

#include "support/LogCapture.h"

namespace {

// Puts a live collector behind the base fixture's tracker. The base class starts offline, so a
// test chooses with SetOnline when sending may begin, then pumps frames until the collector's
// tables show what it waits for. The collector is a member, so it outlives TearDown, where the
// base class resets the tracker.
class TrackingEndToEnd : public TrackingTest {
protected:
    void SetUp() override {
        TrackingTest::SetUp();
        // With no port given the system picks a free one; it is kept so the URLs and a later
        // restart of the collector can use the same number.
        port = collector.Start();
        StarloftHelper::RequestTimeoutSeconds = 2.0;
    }
    void Launch(bool firstLaunch = false) {
        // SetUp leaves the store empty, which counts as a first launch and adds the install and
        // deviceinfo traffic. Setting this key beforehand keeps those out of the exact counts in
        // the other tests.
        if (!firstLaunch) KeyValueStore::Shared().SetInt(StarloftHelper::kInstallKey, 1);
        StarloftHelper::TrackingUrl = collector.BaseUrl(port);
        StarloftHelper::InstallUrl = collector.BaseUrl(port) + "/";
        StarloftHelper::Init("1150", kTestKey);
        // Copied from the field in each life, so a test that wants another limit must change
        // `timeout` before it calls Launch.
        StarloftHelper::RequestTimeoutSeconds = timeout;
    }
    // A quit and a new start on the same store: the queue is saved on the pause.
    void Restart() {
        // The pause itself queues two records, background and session, so a count taken after
        // Restart is two higher than the number of tracked events.
        StarloftHelper::OnApplicationPause(true);
        StarloftHelper::Reset();
        Launch();
    }
    // Stored rows alone are not enough: the collector can have a row before the tracker has
    // handled the answer, hence the in-flight check. More rows than `count` also pass, so tests
    // compare the exact list afterwards.
    bool Delivered(std::size_t count, int maxFrames = 400) {
        return Pump([&] { return collector.Events().size() >= count && QZBrokenNetworkLog::InFlightCount() == 0; },
                    maxFrames);
    }
    void TrackNumbered(int from, int to) {
        for (int i = from; i <= to; ++i) {
            StarloftHelper::Track("step", {i});
            // Message i is created 7 * (i - from) seconds after the first, and the clock ends 7
            // seconds past the last one.
            GameClock::MoveBy(7);  // each message has its own creation time
        }
    }
    std::vector<std::string> FirstValues() {
        std::vector<std::string> out;
        // An event without values gives an empty string, so the positions still match those of
        // Events().
        for (const auto& e : collector.Events()) out.push_back(e.values.empty() ? "" : e.values[0]);
        return out;
    }
    static std::vector<std::string> Numbers(int from, int to) {
        std::vector<std::string> out;
        for (int i = from; i <= to; ++i) out.push_back(std::to_string(i));
        return out;
    }

    CollectorHarness collector;
    int port = 0;
    double timeout = 2.0;
};

TEST_F(TrackingEndToEnd, FirstLaunchOnlineDeliversInstallDeviceAndPing) {
    SetOnline(true);
    // Capturing begins before Launch, so the key check at the end also covers what Init logs.
    LogCapture log;
    Launch(true);
    std::vector<CollectorStore::InstallRow> installs;
    std::string error;
    // The install ping and the tracked messages end up in separate tables, so the wait covers
    // both, the logged answer and the last open request.
    ASSERT_TRUE(Pump([&] {
        collector.Store().Installs(&installs, &error);
        return collector.Events().size() == 2 && installs.size() == 1 && log.Contains("QZ Get Method succeeds.") &&
               QZBrokenNetworkLog::InFlightCount() == 0;
    }));
    EXPECT_EQ(collector.Actions(), (std::vector<std::string>{"install", "deviceinfo"}));
    EXPECT_EQ(collector.Events()[0].uid, KymUtils::GetDeviceId());
    EXPECT_EQ(installs[0].install.app, "1150");
    EXPECT_EQ(installs[0].install.id, KymUtils::GetDeviceId());
    EXPECT_EQ(installs[0].install.network, "TEST_CHANNEL");
    EXPECT_EQ(installs[0].install.deviceName, KymUtils::GetDeviceType());
    EXPECT_TRUE(log.Contains("Domestic Install Request URL : " + collector.BaseUrl(port) + "/installs.do/loft/1150?id="));
    EXPECT_TRUE(log.Contains("QZ Get Method succeeds."));
    EXPECT_TRUE(log.Contains("QZ request successed"));
    for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find(kTestKey), std::string::npos) << "the key is never logged";
}

TEST_F(TrackingEndToEnd, OfflineSessionArrivesInOrderOnceWithOriginalTimes) {
    Launch();
    // Read before the first Track, so it is the creation time of message 1.
    const std::int64_t start = UnixOf(GameClock::Now());
    TrackNumbered(1, 12);
    Frames(20);
    EXPECT_TRUE(collector.Events().empty());
    EXPECT_EQ(QZBrokenNetworkLog::Count(), 12u);

    // An hour passes before the network returns; a time stamped at sending would be off by about
    // 3600 seconds.
    GameClock::MoveBy(3600);
    SetOnline(true);
    ASSERT_TRUE(Delivered(12));
    // Extra frames after delivery give a second send the chance to show up before the exact
    // checks.
    Frames(10);
    const auto events = collector.Events();
    ASSERT_EQ(events.size(), 12u);
    EXPECT_EQ(FirstValues(), Numbers(1, 12));
    // The first event must carry `start`, the twelfth start + 77.
    for (std::size_t i = 0; i < events.size(); ++i) EXPECT_EQ(events[i].time, start + 7 * static_cast<std::int64_t>(i));
    EXPECT_EQ(QZBrokenNetworkLog::Count(), 0u);
    EXPECT_EQ(collector.Server().Duplicates(), 0);
}

TEST_F(TrackingEndToEnd, QueueSurvivesARestartAndIsSentAfterIt) {
    Launch();
    TrackNumbered(1, 4);
    Restart();
    EXPECT_EQ(QZBrokenNetworkLog::Count(), 6u) << "4 events, the pause's background and session record";
    SetOnline(true);
    // The seventh message: four steps, two records from the pause, and this one, which must come
    // last although the tracker is online by now.
    StarloftHelper::Track("after", {99});
    ASSERT_TRUE(Delivered(7));
    // "28" belongs to the session record: four steps of 7 seconds passed between Launch and the
    // pause. The fifth value is taken from the result, so that record is identified by its action
    // on the next line.
    EXPECT_EQ(FirstValues(), (std::vector<std::string>{"1", "2", "3", "4", collector.Events()[4].values[0], "28", "99"}));
    EXPECT_EQ(collector.Actions()[4], "background");
}

// Counted by every request the collector answered, so its keeping each message once cannot
// hide a second send.
TEST_F(TrackingEndToEnd, MessageUnderWayAtQuitIsNotSentAgainButAFailedOneIs) {
    auto requests = [&] { return collector.Server().Stored() + collector.Server().Duplicates() + collector.Server().Refused(); };
    // The delay keeps the answer away long enough for the quit to happen while the request is
    // open.
    collector.Server().SetDelayMs(400);
    SetOnline(true);
    Launch();
    StarloftHelper::Track("inflight", {1});
    // No frame has run yet: when online, Track sends at once.
    ASSERT_EQ(QZBrokenNetworkLog::InFlightCount(), 1u);
    StarloftHelper::OnApplicationQuit();
    StarloftHelper::Reset();  // the answer never reaches this life
    collector.Server().SetDelayMs(0);
    Launch();
    EXPECT_EQ(QZBrokenNetworkLog::Count(), 0u) << "it may have arrived: not sent again";
    // The request from the first life still reaches the collector, so wait for it before checking
    // that no second one follows.
    ASSERT_TRUE(Pump([&] { return requests() >= 1; }));
    Frames(20);
    EXPECT_EQ(requests(), 1);
    EXPECT_EQ(collector.Actions(), (std::vector<std::string>{"inflight"}));

    // A send that failed is kept, and goes out once in the next life. (A forced answer
    // stores and counts nothing.)
    collector.Server().SetForcedStatus(500);
    StarloftHelper::Track("failed", {2});
    // A 500 puts the message back, so one queued and none in flight means the failure has been
    // handled; quitting earlier would repeat the first case.
    ASSERT_TRUE(Pump([&] { return QZBrokenNetworkLog::Count() == 1 && QZBrokenNetworkLog::InFlightCount() == 0; }));
    StarloftHelper::OnApplicationQuit();
    StarloftHelper::Reset();
    collector.Server().SetForcedStatus(0);
    Launch();
    // Two, because the collector still holds "inflight" from the first half.
    ASSERT_TRUE(Delivered(2));
    Frames(20);
    EXPECT_EQ(requests(), 2);
    EXPECT_EQ(collector.Actions(), (std::vector<std::string>{"inflight", "failed"}));
    EXPECT_EQ(collector.Server().Duplicates(), 0);
    // Besides the count in memory, the saved queue entries must be gone, or a later life would
    // load and send them.
    EXPECT_TRUE(KeyValueStore::Shared().KeysWithPrefix(QZBrokenNetworkLog::kEntryKeyPrefix).empty());
}

TEST_F(TrackingEndToEnd, CollectorDownThenBackLosesNothing) {
    collector.Stop();  // nothing listens on the port
    SetOnline(true);
    Launch();
    LogCapture log;
    TrackNumbered(1, 8);
    // Sixty frames of 0.1 s make 6 game seconds, enough for the first waits to run out.
    Frames(60, 0.1f);
    EXPECT_TRUE(log.Contains("QZ error is :Couldn't connect to server"));
    EXPECT_GT(QZBrokenNetworkLog::RetryWait(), 0.0) << "waits before the next try";
    // A message being retried moves between queue and flight, so the sum is what must stay at 8.
    EXPECT_EQ(QZBrokenNetworkLog::Count() + QZBrokenNetworkLog::InFlightCount(), 8u);

    // Not hammered: one try per wait (1 s, then 2 s, then 4 s), not one per frame or message.
    const auto tries = std::count_if(log.Lines().begin(), log.Lines().end(),
                                     [](const auto& l) { return l.text.rfind("QZ error is :", 0) == 0; });
    // Tries at about 0, 1 and 3 s fit into the 6 s; the next would come at about 7 s.
    EXPECT_LE(tries, 3);

    // It must be the same port, since the tracker's URL was fixed at Launch.
    ASSERT_EQ(collector.Start(port), port);
    // The waits between tries have grown by now, so the limit is 1200 frames, or 120 game seconds.
    ASSERT_TRUE(Delivered(8, 1200));
    EXPECT_EQ(FirstValues(), Numbers(1, 8));
}

TEST_F(TrackingEndToEnd, ServerErrorsAreRetriedLaterUntilAccepted) {
    collector.Server().SetForcedStatus(500);
    SetOnline(true);
    Launch();
    LogCapture log;
    TrackNumbered(1, 6);
    Frames(40);
    EXPECT_TRUE(log.Contains("QZ error is :500 Internal Server Error"));
    EXPECT_TRUE(collector.Events().empty());
    collector.Server().SetForcedStatus(0);
    ASSERT_TRUE(Delivered(6, 1200));
    Frames(10);
    EXPECT_EQ(FirstValues(), Numbers(1, 6));
}

TEST_F(TrackingEndToEnd, SlowCollectorTimesOutAndTheRetryIsNotStoredTwice) {
    // Set before Launch, which copies it. The collector answers after 700 ms, so a request given
    // up at 300 ms may still be stored, and its retry then arrives as a second copy.
    timeout = 0.3;
    collector.Server().SetDelayMs(700);
    SetOnline(true);
    Launch();
    LogCapture log;
    TrackNumbered(1, 3);
    ASSERT_TRUE(Pump([&] { return log.Contains("QZ error is :Timeout was reached"); }));
    collector.Server().SetDelayMs(0);
    ASSERT_TRUE(Delivered(3, 1200));
    // Delivered does not look at the queue: the rows may be complete while a timed-out message
    // still waits for its retry. This lets the queue run dry as well.
    Pump([&] { return QZBrokenNetworkLog::Count() == 0 && QZBrokenNetworkLog::InFlightCount() == 0; }, 1200);
    Frames(10);
    EXPECT_EQ(FirstValues(), Numbers(1, 3)) << "each stored once, in order";
    EXPECT_EQ(QZBrokenNetworkLog::Count(), 0u);
}

TEST_F(TrackingEndToEnd, BadRequestIsDroppedAndTheRestGoesOn) {
    collector.Server().SetForcedStatus(400);
    SetOnline(true);
    Launch();
    LogCapture log;
    StarloftHelper::Track("refused", {1});
    ASSERT_TRUE(Pump([&] { return log.Contains("QZ error is :400 Bad Request"); }));
    Frames(5);
    // Unlike a 500 or a 401, a 400 ends the message; keeping it would hold a message the collector
    // has refused for good.
    EXPECT_EQ(QZBrokenNetworkLog::Count() + QZBrokenNetworkLog::InFlightCount(), 0u) << "not queued again";
    collector.Server().SetForcedStatus(0);
    StarloftHelper::Track("accepted", {2});
    ASSERT_TRUE(Delivered(1));
    EXPECT_EQ(collector.Actions(), (std::vector<std::string>{"accepted"}));
}

TEST_F(TrackingEndToEnd, WrongKeyIsRefusedButKeptForLater) {
    SetOnline(true);
    Launch();
    // Changed after Launch, so the tracker signs with another key than the one the collector was
    // built with.
    StarloftHelper::AppKey = "fedcba9876543210";
    LogCapture log;
    StarloftHelper::Track("signed", {1});
    ASSERT_TRUE(Pump([&] { return log.Contains("QZ error is :401 Unauthorized"); }));
    EXPECT_EQ(QZBrokenNetworkLog::Count() + QZBrokenNetworkLog::InFlightCount(), 1u);
    StarloftHelper::AppKey = kTestKey;  // the sign is made afresh on each send
    ASSERT_TRUE(Delivered(1, 1200));
    EXPECT_EQ(collector.Actions(), (std::vector<std::string>{"signed"}));
}

TEST_F(TrackingEndToEnd, HostileDeviceFactsCannotBreakMessageOrPing) {
    SetOnline(true);
    Launch();
    // Characters with a meaning in JSON (quote, backslash), in a query string (plus, ampersand,
    // equals, hash), and text outside ASCII.
    const std::vector<std::string> hostile = {"quote\"d", "back\\slash", "a+++b", "x&network=evil#", "中文"};
    StarloftHelper::Track("hostile", {hostile[0], hostile[1], hostile[2], hostile[3], hostile[4]});
    ASSERT_TRUE(Delivered(1));
    // Comparing the whole list also shows that no value was split or joined on the way.
    EXPECT_EQ(collector.Events()[0].values, hostile);
}

}  // namespace
