// The attribution and social-analytics trackers per distribution channel, as recorded by
// our client layer.
#include "engine/core/FrameLoop.h"
#include "engine/core/GameClock.h"
#include "engine/native/DesktopPlugin.h"
#include "engine/native/NativeBridge.h"
#include "engine/store/KeyValueStore.h"
#include "frame/Timer.h"
#include "platform/KymUtils.h"
#include "services/AppsFlyerClient.h"
#include "services/AppsFlyerEventHelper.h"
#include "services/EventTrackingHelper.h"
#include "services/FacebookClient.h"
#include "services/FacebookEventHelper.h"
#include "services/OutsideTrackerLog.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

// Two different keys, so a check on devKey shows which of them the channel chose.
constexpr const char* kTolvarKey = "TolvarKey0123456789abc";
constexpr const char* kPelmoKey = "PelmoKey0123456789abcd";
constexpr const char* kPackage = "com.dorvex.quillmere";

// The clients, helpers, timers and store are reached through static calls and outlive a test, so
// the fixture resets them both before and after each one. Tests drive the helpers and then read
// OutsideTrackerLog to see what reached each client.
class OutsideTrackers : public ::testing::Test {
protected:
    void SetUp() override { ResetAll(); }
    void TearDown() override {
        ResetAll();
        // The bridge goes back to having no plugin here, before the fixture's own plugin member is
        // destroyed.
        NativeBridge::Instance().SetPlugin(nullptr);
    }
    static void ResetAll() {
        KymUtils::Reset();
        OutsideTrackerLog::Reset();
        AppsFlyerClient::Reset();
        FacebookClient::Reset();
        FacebookEventHelper::Reset();
        Timer::DestroyAllTimer();
        KeyValueStore::Shared().DeleteAll();
    }
    // A launch on `channel`: the attribution client's start, then the social client's.
    void Launch(const std::string& channel) {
        // The channel travels in the plugin, so the plugin and both keys are in place before
        // either client starts. Nothing is reset here: hooks or a forced init failure set before
        // Launch still hold, and a test that launches again must first reset whatever has to start
        // afresh.
        plugin = std::make_shared<DesktopPlugin>(KeyValueStore::Shared(), DesktopPlugin::Network::Wifi, channel);
        NativeBridge::Instance().SetPlugin(plugin);
        AppsFlyerEventHelper::TolvarDevKey = kTolvarKey;
        AppsFlyerEventHelper::PelmoDevKey = kPelmoKey;
        AppsFlyerEventHelper::Init("", kPackage);
        FacebookEventHelper::Start();
    }
    // Real seconds of frames, with the timer service stepped as the game steps it.
    static void Wait(double seconds) {
        // Ten additions of 0.1 come out just under 1.0, so Wait(1) runs eleven frames, not ten.
        // Keep a time limit under test well away from the end of a wait.
        for (double t = 0; t < seconds; t += 0.1) {
            FrameLoop::Main().RunFrame(0.1f);
            Timer::Update();
        }
    }
    // Gives the call names alone, in recorded order, so comparing the whole list also proves the
    // order and that nothing else was called.
    static std::vector<std::string> Calls(const char* tracker) {
        std::vector<std::string> out;
        for (const auto& c : OutsideTrackerLog::Calls(tracker)) out.push_back(c["call"]);
        return out;
    }
    // The tracker must have at least one recorded call, since back() needs a non-empty list.
    static Json Last(const char* tracker) { return OutsideTrackerLog::Calls(tracker).back(); }
    // Every call that can send something, on each tracker.
    static void TrackEverything() {
        // The first five go through the shared helper, which passes them on to both trackers,
        // except that purchases skip the attribution client. The last two address one tracker
        // directly.
        EventTrackingHelper::TrackEvent("plain");
        EventTrackingHelper::TrackEvent("with", {{"k", "v"}});
        EventTrackingHelper::TrackLevelAchievedEvent(3);
        EventTrackingHelper::TrackTutorialCompleteEvent("g1", "first");
        EventTrackingHelper::TrackPuchaseEvent(0.99f, "USD", "sku1", "Gems");
        AppsFlyerEventHelper::StopTracking();
        FacebookEventHelper::TrackAppActivateEvent();
    }

    std::shared_ptr<DesktopPlugin> plugin;
};

TEST_F(OutsideTrackers, GooglePlayStartsBothClientsAndSendsEveryEvent) {
    Launch("GOOGLE_PLAY");
    EXPECT_TRUE(AppsFlyerEventHelper::IsAppsFlyerEnabled());
    EXPECT_EQ(Calls(OutsideTrackerLog::kAppsFlyer), (std::vector<std::string>{"setAppsFlyerKey", "setAppID", "initSDK"}));
    // The list above ends with initSDK, so Last returns that call with the key it was given.
    const Json init = Last(OutsideTrackerLog::kAppsFlyer);
    EXPECT_EQ(init["devKey"], kTolvarKey);
    EXPECT_EQ(init["callbackObject"], "AppsFlyerTrackerCallbacks");
    EXPECT_EQ(AppsFlyerClient::AppId(), kPackage);
    EXPECT_EQ(Calls(OutsideTrackerLog::kFacebook), (std::vector<std::string>{"init", "activateApp"}));

    // Drops the calls made by the launch, so the indexes and counts below belong to the four
    // events alone.
    OutsideTrackerLog::Reset();
    EventTrackingHelper::TrackLevelAchievedEvent(7);
    EventTrackingHelper::TrackTutorialCompleteEvent("guide_24", "tutorial");
    EventTrackingHelper::TrackEvent("shop_open", {{"room", "2"}});
    EventTrackingHelper::TrackPuchaseEvent(4.99f, "USD", "gems_500", "500 Gems");

    const auto af = OutsideTrackerLog::CallsOf(OutsideTrackerLog::kAppsFlyer, "trackRichEvent");
    ASSERT_EQ(af.size(), 3u) << "the purchase goes to the social tracker only";
    EXPECT_EQ(af[0]["name"], "af_level_achieved");
    // The attribution client gets numbers as text: level 7 arrives as "7" and success as "1".
    EXPECT_EQ(af[0]["params"], (Json{{"af_level", "7"}}));
    EXPECT_EQ(af[1]["name"], "af_tutorial_completion");
    EXPECT_EQ(af[1]["params"], (Json{{"af_content_id", "guide_24"}, {"af_content_type", "tutorial"}, {"af_success", "1"}}));
    EXPECT_EQ(af[2]["params"], (Json{{"room", "2"}}));

    const auto fb = OutsideTrackerLog::CallsOf(OutsideTrackerLog::kFacebook, "logAppEvent");
    ASSERT_EQ(fb.size(), 3u);
    EXPECT_EQ(fb[0]["name"], "fb_mobile_level_achieved");
    EXPECT_EQ(fb[0]["params"]["fb_level"], "7");
    EXPECT_EQ(fb[1]["name"], "fb_mobile_tutorial_completion");
    EXPECT_EQ(fb[1]["params"]["fb_success"], 1) << "an integer, not a text";
    EXPECT_EQ(fb[1]["params"]["fb_content_id"], "guide_24");
    EXPECT_EQ(fb[2]["params"]["room"], "2");
    const auto purchase = OutsideTrackerLog::CallsOf(OutsideTrackerLog::kFacebook, "logPurchase");
    ASSERT_EQ(purchase.size(), 1u);
    // The amount starts as a float, and 4.99f is about 4.9899998 when widened to double. It is
    // therefore read back as a float and compared with a tolerance.
    EXPECT_FLOAT_EQ(purchase[0]["amount"].get<float>(), 4.99f);
    EXPECT_EQ(purchase[0]["currency"], "USD");
    EXPECT_EQ(purchase[0]["params"], (Json{{"fb_content_id", "gems_500"}, {"fb_content_type", "500 Gems"}}));
}

TEST_F(OutsideTrackers, AppStoreReportsALaunchWithTheStoreAppId) {
    Launch("APP_STORE");
    // Here trackAppLaunch takes the place of initSDK, again after the key and the app id.
    EXPECT_EQ(Calls(OutsideTrackerLog::kAppsFlyer), (std::vector<std::string>{"setAppsFlyerKey", "setAppID", "trackAppLaunch"}));
    EXPECT_EQ(OutsideTrackerLog::Calls(OutsideTrackerLog::kAppsFlyer)[1]["appId"], "");
}

TEST_F(OutsideTrackers, PelmoChannelUsesItsKeyAndSendsNothingToTheSocialTracker) {
    for (const char* channel : {"YD_TOUTIAO", "YD_TOUTIAO_EXT"}) {
        // Without this reset the second channel would add its calls to those of the first, and the
        // list below would not match.
        ResetAll();
        Launch(channel);
        EXPECT_EQ(Calls(OutsideTrackerLog::kAppsFlyer),
                  (std::vector<std::string>{"setAppsFlyerKey", "setAppID", "initSDK", "setCollectIMEI",
                                            "setCollectAndroidID", "setMinTimeBetweenSessions"}))
            << channel;
        // Indexes follow the order checked above: 2 is initSDK, 3 and 4 are the two collect
        // switches, 5 is the session gap.
        const Json calls = OutsideTrackerLog::Calls(OutsideTrackerLog::kAppsFlyer);
        EXPECT_EQ(calls[2]["devKey"], kPelmoKey);
        EXPECT_EQ(calls[3]["value"], true);
        EXPECT_EQ(calls[4]["value"], true);
        EXPECT_EQ(calls[5]["seconds"], 2);

        OutsideTrackerLog::Reset();
        TrackEverything();
        // Four seconds outlast the three-second wait for the experiment group, so a delayed event
        // to the social tracker would show up too.
        Wait(4);
        EXPECT_TRUE(OutsideTrackerLog::Calls(OutsideTrackerLog::kFacebook).empty()) << channel;
        // Only the stop reaches the attribution client: game events are for Tolvar channels.
        EXPECT_EQ(Calls(OutsideTrackerLog::kAppsFlyer), (std::vector<std::string>{"stopTracking"})) << channel;
        // A Pelmo event still gets through, which shows that the silence above comes from the
        // choice by channel and not from a client that records nothing.
        AppsFlyerEventHelper::TrackPelmoEvent("w_app_start");
        EXPECT_EQ(Last(OutsideTrackerLog::kAppsFlyer)["name"], "w_app_start");
    }
}

TEST_F(OutsideTrackers, OtherChannelsStartNoClientAndTrackNothing) {
    // The channel is compared exactly.
    for (const char* channel : {"", "HUAWEI", "google_play", "GOOGLE_PLAY ", "YD_TOUTIAO_EXT2"}) {
        ResetAll();
        Launch(channel);
        TrackEverything();
        // TrackEverything leaves these two out. Each must check the channel itself, because they
        // are called without the shared helper.
        AppsFlyerEventHelper::TrackTolvarEvent("x");
        AppsFlyerEventHelper::TrackPelmoEvent("y");
        Wait(4);
        EXPECT_FALSE(AppsFlyerEventHelper::IsAppsFlyerEnabled()) << channel;
        // Launch set both keys, yet neither is handed out for a channel that belongs to neither
        // group.
        EXPECT_EQ(AppsFlyerEventHelper::GetDevKey(), "") << channel;
        EXPECT_TRUE(OutsideTrackerLog::Calls(OutsideTrackerLog::kAppsFlyer).empty()) << channel;
        EXPECT_TRUE(OutsideTrackerLog::Calls(OutsideTrackerLog::kFacebook).empty()) << channel;
    }
}

TEST_F(OutsideTrackers, ExperimentGroupWaitsThreeSecondsUnlessRemoteConfigIsReady) {
    bool synced = false;
    std::optional<std::string> group;
    // The hooks read the test's locals by reference, so a later assignment changes their answer.
    // They are set before Launch because the social client's start already asks whether the remote
    // config is ready.
    FacebookEventHelper::SetRemoteConfigHooks({[&] { return synced; }, [&] { return group; }});
    Launch("GOOGLE_PLAY");
    Wait(2.5);
    EXPECT_TRUE(OutsideTrackerLog::CallsOf(OutsideTrackerLog::kFacebook, "logAppEvent").empty());
    // The variable synced stays false, so sending after the wait does not depend on it. The waits
    // add up to 2.5 s, still short of the limit, and then about 3.5 s, past it.
    group = "b";  // synced meanwhile: the one wait sends whatever the group is then
    Wait(1);
    auto events = OutsideTrackerLog::CallsOf(OutsideTrackerLog::kFacebook, "logAppEvent");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["name"], "experiment_group");
    EXPECT_EQ(events[0]["params"]["param"], "b");
    // A repeating timer would fire again within these five seconds and raise the count.
    Wait(5);
    EXPECT_EQ(OutsideTrackerLog::CallsOf(OutsideTrackerLog::kFacebook, "logAppEvent").size(), 1u) << "no second check";

    // Ready at the start: sent at once; without a group the value is null.
    ResetAll();
    synced = true;
    group.reset();
    FacebookEventHelper::SetRemoteConfigHooks({[&] { return synced; }, [&] { return group; }});
    Launch("GOOGLE_PLAY");
    // No Wait comes before this, so the event must have been sent during Launch itself.
    events = OutsideTrackerLog::CallsOf(OutsideTrackerLog::kFacebook, "logAppEvent");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(events[0]["params"]["param"].is_null());
}

TEST_F(OutsideTrackers, SocialClientStartsOncePerProcess) {
    // The capture opens before Launch because the success line is written while the client starts.
    LogCapture log;
    Launch("GOOGLE_PLAY");
    EXPECT_TRUE(log.Contains("Success to Initialize the Facebook SDK"));
    // A second Start adds neither an init nor an activation, while TrackAppActivateEvent below
    // adds an activation each time it is called.
    FacebookEventHelper::Start();
    EXPECT_EQ(OutsideTrackerLog::CallsOf(OutsideTrackerLog::kFacebook, "init").size(), 1u);
    EXPECT_EQ(OutsideTrackerLog::CallsOf(OutsideTrackerLog::kFacebook, "activateApp").size(), 1u);
    FacebookEventHelper::TrackAppActivateEvent();  // a resume
    EXPECT_EQ(OutsideTrackerLog::CallsOf(OutsideTrackerLog::kFacebook, "activateApp").size(), 2u);
}

TEST_F(OutsideTrackers, SocialClientThatFailsToStartDropsEvents) {
    // This has to come before Launch, where the init that is meant to fail takes place.
    FacebookClient::SetInitFails(true);
    LogCapture log;
    Launch("GOOGLE_PLAY");
    EXPECT_TRUE(log.Contains("Failed to Initialize the Facebook SDK"));
    FacebookEventHelper::TrackEvent("e", {{"k", 1}});
    FacebookEventHelper::TrackAppActivateEvent();
    EXPECT_TRUE(log.Contains("Facebook SDK Has Not Initialize!"));
    // The failed init is itself recorded, so the list holds that one call and neither of the two
    // events.
    EXPECT_EQ(Calls(OutsideTrackerLog::kFacebook), (std::vector<std::string>{"init"}));
    // The attempt counts as the start even though it failed, so a later Start does not try again.
    FacebookEventHelper::Start();
    EXPECT_EQ(Calls(OutsideTrackerLog::kFacebook), (std::vector<std::string>{"init"})) << "not started twice";
}

TEST_F(OutsideTrackers, DeveloperKeysAreNeverLogged) {
    LogCapture log;
    Launch("GOOGLE_PLAY");
    AppsFlyerEventHelper::TrackTolvarEvent("e");
    // The second launch brings in the channel that uses the other key while the same capture keeps
    // running, so the loop below checks both keys against the lines of both launches.
    KymUtils::Reset();
    Launch("YD_TOUTIAO");
    AppsFlyerEventHelper::TrackPelmoEvent("e");
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.text.find(kTolvarKey), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(kPelmoKey), std::string::npos) << line.text;
    }
}

}  // namespace
