// The ad-revenue tracker of the Pelmo channels: app starts, day-one retention and ad
// impressions during the first 48 hours.
#include "TrackingTestSupport.h"
#include "engine/core/GameClock.h"
#include "engine/native/DesktopPlugin.h"
#include "engine/native/NativeBridge.h"
#include "engine/store/KeyValueStore.h"
#include "platform/KymUtils.h"
#include "services/AppsFlyerClient.h"
#include "services/OutsideTrackerLog.h"
#include "services/PelmoAdTracker.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

// There are two levels of reset. ResetProcess clears what lives in memory, while the store is
// emptied only in SetUp and TearDown or by a test itself, so install time and sent flags carry
// over from one Launch to the next.
class Pelmo : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProcess();
        KeyValueStore::Shared().DeleteAll();
        // The clock stands still until a test moves it, so hours pass at once and stored times are
        // exact. Starting at 10:00:00 on 4 March 2026 gives the install time 20260304100000
        // expected below.
        GameClock::SetMode(GameClock::Mode::Virtual);
        GameClock::SetNow(LocalMoment(2026, 3, 4, 10, 0, 0));
    }
    void TearDown() override {
        ResetProcess();
        NativeBridge::Instance().SetPlugin(nullptr);
        GameClock::Reset();
        KeyValueStore::Shared().DeleteAll();
    }
    static void ResetProcess() {
        PelmoAdTracker::Reset();
        KymUtils::Reset();
        OutsideTrackerLog::Reset();
        AppsFlyerClient::Reset();
    }
    // A new process on the same store.
    void Launch(const std::string& channel = "YD_TOUTIAO") {
        // Store and clock are left alone, so this is a restart at the current virtual moment. The
        // plugin is set before Init because Init creates a tracker only on a fitting channel.
        ResetProcess();
        plugin = std::make_shared<DesktopPlugin>(KeyValueStore::Shared(), DesktopPlugin::Network::Wifi, channel);
        NativeBridge::Instance().SetPlugin(plugin);
        PelmoAdTracker::Init();
    }
    // The argument false means the pause has ended. This is the call that sends app starts and
    // retention events.
    static void Resume() { PelmoAdTracker::OnApplicationPause(false); }
    static std::vector<std::string> Sent() {
        std::vector<std::string> out;
        for (const auto& c : OutsideTrackerLog::CallsOf(OutsideTrackerLog::kAppsFlyer, "trackRichEvent")) {
            out.push_back(c["name"]);
        }
        return out;
    }
    static void Broadcast(const std::string& method, const std::string& arg) {
        // Builds the message in the form the native side uses: three parts separated by #$#, with
        // the method and its argument joined by a comma in the middle one. For example, "ipu" and
        // "x" give 0#$#ipu,x#$#56.
        KymUtils::DispatchNativeMessage("0#$#" + method + "," + arg + "#$#56");
    }

    std::shared_ptr<DesktopPlugin> plugin;
};

TEST_F(Pelmo, FirstLaunchStoresTheInstallTimeAndTheNextResumeReportsAStart) {
    LogCapture log;
    Launch();
    ASSERT_NE(PelmoAdTracker::Instance(), nullptr);
    EXPECT_TRUE(log.Contains("Pelmo Ad Tracker Start."));
    EXPECT_EQ(KeyValueStore::Shared().GetString(PelmoAdTracker::kInstallTimeKey), "20260304100000");
    EXPECT_TRUE(Sent().empty()) << "nothing until a resume";

    Resume();
    EXPECT_EQ(Sent(), (std::vector<std::string>{"w_app_start"}));
    EXPECT_TRUE(OutsideTrackerLog::CallsOf(OutsideTrackerLog::kAppsFlyer, "trackRichEvent")[0]["params"].empty());
    GameClock::MoveBy(100);
    Resume();
    EXPECT_EQ(Sent().size(), 1u) << "100 s after the last start";
    // The gap runs from the last reported start, not from the last resume. The resume at 100 s
    // sent nothing and did not move the mark, so 51 s more make 151 s and a new start is due.
    GameClock::MoveBy(51);
    Resume();
    EXPECT_EQ(Sent(), (std::vector<std::string>{"w_app_start", "w_app_start"})) << "151 s after it";
    EXPECT_TRUE(log.Contains("Time Since Last App Start : "));
}

TEST_F(Pelmo, RetentionEventsAreSentOnceEachAfterSixAndTwentyFourHours) {
    Launch();
    GameClock::MoveBy(6 * 3600);
    Resume();
    EXPECT_EQ(Sent(), (std::vector<std::string>{"w_app_start"})) << "exactly 6 hours is not above 6 hours";
    // This makes 21800 s since the install, above the 21600 s of six hours. It is also long enough
    // after the last start for another w_app_start, which goes out before the retention event.
    GameClock::MoveBy(200);
    Resume();
    EXPECT_EQ(Sent(), (std::vector<std::string>{"w_app_start", "w_app_start", "day1_retention"}));
    // The install is now 24 hours and 200 s old. Launch clears the recorded calls, so the list
    // below holds only what follows it, and day1_retention is absent because its flag is in the
    // store.
    GameClock::MoveBy(18 * 3600);
    Launch();  // a later launch on the same store keeps the install time and the flags
    Resume();
    Resume();
    EXPECT_EQ(Sent(), (std::vector<std::string>{"w_app_start", "day1_retention_24h"}));
    EXPECT_EQ(KeyValueStore::Shared().GetInt(PelmoAdTracker::kRetentionSentKey), 1);
    EXPECT_EQ(KeyValueStore::Shared().GetInt(PelmoAdTracker::kRetention24hSentKey), 1);
}

TEST_F(Pelmo, ImpressionsArriveByBroadcastWithTheirParameters) {
    Launch();
    LogCapture log;
    // The parts are name, type, ecpm, sdk name and pid, separated by ###. A sixth part is accepted
    // and appears only in the log line.
    Broadcast("TrackPelmoAdEvent", "ad_show###rewardedVideo###12.5###pangle###unit-7###extra");
    const auto sent = OutsideTrackerLog::CallsOf(OutsideTrackerLog::kAppsFlyer, "trackRichEvent");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["name"], "ad_show");
    // The description and item_id are not in the message; the tracker fills them in. An
    // ordered_json compares its members in order, so the keys must also come sorted by name.
    EXPECT_EQ(sent[0]["params"], (nlohmann::ordered_json{{"description", "Default"},
                                                          {"ecpm", "12.5"},
                                                          {"item_id", "1"},
                                                          {"pid", "unit-7"},
                                                          {"sdk_name", "pangle"},
                                                          {"type", "rewardedVideo"}}));
    EXPECT_TRUE(log.Contains("Pelmo Ad Track Event : ad_show###rewardedVideo###12.5###pangle###unit-7###extra"));

    // One part short of the five needed, so it is logged and not sent. The IPU event needs two
    // parts, name and label.
    Broadcast("TrackPelmoAdEvent", "ad_show###video###1.0###sdk");
    EXPECT_TRUE(log.Contains("Wrong Parameter for Pelmo Ad Tracker. Num of Params : 4"));
    Broadcast("TrackPelmoAdIPUEvent", "ipu###first");
    EXPECT_EQ(OutsideTrackerLog::Calls(OutsideTrackerLog::kAppsFlyer).back()["params"],
              (nlohmann::ordered_json{{"label", "first"}}));
    Broadcast("TrackPelmoAdIPUEvent", "ipu");
    EXPECT_TRUE(log.Contains("Wrong Parameter for Pelmo Ad Tracker IPU Event. Num of Params : 1"));
    // The two well-formed messages, one of each kind; both short ones were dropped.
    EXPECT_EQ(Sent().size(), 2u);
}

TEST_F(Pelmo, AfterFortyEightHoursNothingIsSent) {
    Launch();
    GameClock::MoveBy(49 * 3600);
    // The first launch stored the install time. This one reads it, finds it 49 hours old and
    // closes the window for resumes and both kinds of broadcast.
    Launch();
    EXPECT_TRUE(PelmoAdTracker::beyond48Hours);
    Resume();
    Broadcast("TrackPelmoAdEvent", "ad_show###video###1.0###sdk###pid");
    Broadcast("TrackPelmoAdIPUEvent", "ipu###x");
    EXPECT_TRUE(Sent().empty());
}

TEST_F(Pelmo, OtherChannelsHaveNoTrackerAndIgnoreImpressionsQuietly) {
    Launch("GOOGLE_PLAY");
    EXPECT_EQ(PelmoAdTracker::Instance(), nullptr);
    LogCapture log;
    Resume();
    Broadcast("TrackPelmoAdEvent", "ad_show###video###1.0###sdk###pid");
    EXPECT_TRUE(Sent().empty());
    // The receiver of the broadcast is known even without a tracker, so the message is dropped
    // without a warning.
    EXPECT_FALSE(log.Contains("unknown receiver"));
    // With no install time written, a launch on another channel does not start the 48 hours.
    EXPECT_FALSE(KeyValueStore::Shared().HasKey(PelmoAdTracker::kInstallTimeKey));
}

TEST_F(Pelmo, UnreadableStoredTimes) {
    // A damaged install time cannot prove the window open: nothing is sent, and the
    // stored value is left for a developer to look at.
    KeyValueStore::Shared().SetString(PelmoAdTracker::kInstallTimeKey, "2026-03-04 10:00");
    LogCapture log;
    Launch();
    // No time has passed on the clock, so only the unreadable value can have closed the window.
    EXPECT_TRUE(PelmoAdTracker::beyond48Hours);
    EXPECT_TRUE(log.Contains("is not a yyyyMMddHHmmss time"));
    EXPECT_EQ(KeyValueStore::Shared().GetString(PelmoAdTracker::kInstallTimeKey), "2026-03-04 10:00");

    // A damaged last start counts as none.
    KeyValueStore::Shared().DeleteAll();
    Launch();
    // Written after Launch, which stored a good install time in the emptied store. The window is
    // open, and only the last start is damaged when Resume reads it.
    KeyValueStore::Shared().SetString(PelmoAdTracker::kAppStartTimeKey, "garbage");
    Resume();
    EXPECT_EQ(Sent(), (std::vector<std::string>{"w_app_start"}));
}

TEST_F(Pelmo, StoredTimeForm) {
    std::int64_t t = 0;
    const std::int64_t moment = UnixOf(LocalMoment(2026, 12, 31, 23, 59, 58));
    EXPECT_EQ(PelmoAdTracker::FormatTime(moment), "20261231235958");
    ASSERT_TRUE(PelmoAdTracker::ParseTime("20261231235958", &t));
    EXPECT_EQ(t, moment);
    // Covers wrong lengths of 0, 13 and 15, a letter and a minus sign within the right length, and
    // fields out of range. The 31st of February needs a check of its own, since mktime would turn
    // it into 3 March instead of refusing it.
    for (const char* bad : {"", "2026123123595", "202612312359580", "2026123123595x", "20260231100000", "20261301100000",
                            "20261231246000", "-0261231235958"}) {
        EXPECT_FALSE(PelmoAdTracker::ParseTime(bad, &t)) << bad;
    }
}

}  // namespace
