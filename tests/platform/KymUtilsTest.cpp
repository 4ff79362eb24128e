/*
 * Exercises KymUtils as the go-between for game code and the native side, with a DesktopPlugin in
 * place of a device. Native answers are texts of three fields parted by #$#, the last being a
 * numeric code. They arrive either through the bridge, where they wait until DeliverPending, or
 * straight through DispatchNativeMessage, which acts at once. Store, bridge, audio and KymUtils
 * are shared by the whole process, so the fixture resets or detaches them around each test.
 */
#include "engine/audio/AudioSystem.h"
#include "engine/native/DesktopPlugin.h"
#include "engine/native/NativeBridge.h"
#include "engine/store/KeyValueStore.h"
#include "platform/KymApplication.h"
#include "platform/KymSound2D.h"
#include "platform/KymUtils.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

class Facade : public ::testing::Test {
protected:
    void SetUp() override {
        KeyValueStore::Shared().DeleteAll();
        KymUtils::Reset();
        AudioSystem::Instance().Open(true);
        plugin = std::make_shared<DesktopPlugin>(KeyValueStore::Shared(), DesktopPlugin::Network::Wifi, "");
        NativeBridge::Instance().SetPlugin(plugin);
        NativeBridge::Instance().SetReceiver(&KymUtils::DispatchNativeMessage);
        // The parameters are the earned, started and closed handlers in that order, which is not
        // the order they fire in. They capture the fixture, so they must not be called after it is
        // gone.
        KymUtils::AddRewardHandlers([this](const std::string& k, int) { events.push_back("earned:" + k); },
                                    [this](const std::string& k, int) { events.push_back("started:" + k); },
                                    [this](const std::string& k, int) { events.push_back("closed:" + k); });
    }
    void TearDown() override {
        // The bridge lets go of the plugin and the receiver before KymUtils is reset and the audio
        // closed, so it cannot deliver into them afterwards.
        NativeBridge::Instance().SetPlugin(nullptr);
        NativeBridge::Instance().SetReceiver(nullptr);
        KymUtils::Reset();
        AudioSystem::Instance().Close();
    }
    std::shared_ptr<DesktopPlugin> plugin;
    std::vector<std::string> events;
};

}  // namespace

TEST_F(Facade, RewardedVideoUnlocksOnlyTheKeyItPlayed) {
    ASSERT_TRUE(KymUtils::IsGetFreeRewardVideoReady(false, ""));
    KymUtils::PlayGetFreeRewardVideo("GetAdsRewardInOffline", true);
    // Playing only queues the answers; the key stays locked until they are delivered.
    EXPECT_FALSE(KymUtils::IsGetFreeUnlocked("GetAdsRewardInOffline"));
    NativeBridge::Instance().DeliverPending();
    EXPECT_TRUE(KymUtils::IsGetFreeUnlocked("GetAdsRewardInOffline"));
    EXPECT_EQ(events, (std::vector<std::string>{"started:GetAdsRewardInOffline", "earned:GetAdsRewardInOffline",
                                                "closed:GetAdsRewardInOffline"}));
    // A second play of the same placement starts locked: the first reward cannot pay it.
    plugin->SetWatchToEnd(false);
    // The video is now left early, so no reward is earned. The key would still read as unlocked if
    // the new play did not lock it first.
    KymUtils::PlayGetFreeRewardVideo("GetAdsRewardInOffline", true);
    NativeBridge::Instance().DeliverPending();
    EXPECT_FALSE(KymUtils::IsGetFreeUnlocked("GetAdsRewardInOffline"));
}

TEST_F(Facade, VolumeDropsDuringAnAdAndReturnsUnlessMuted) {
    KymSound2D player;
    NativeBridge::Instance().PostAnswer("0#$#k#$#54");
    NativeBridge::Instance().DeliverPending();
    EXPECT_EQ(AudioSystem::Instance().MasterVolume(), 0.0f);
    NativeBridge::Instance().PostAnswer("0#$#k#$#55");
    NativeBridge::Instance().DeliverPending();
    EXPECT_EQ(AudioSystem::Instance().MasterVolume(), 1.0f);
    player.SetMute(true);
    // The player is muted by now, so this message must leave the master volume at 0, whereas code
    // 55 above raised it to 1.
    KymUtils::DispatchNativeMessage("0#$##$#120");
    EXPECT_EQ(AudioSystem::Instance().MasterVolume(), 0.0f);
}

TEST_F(Facade, PurchaseRemovesAdsAndMalformedMessagesChangeNothing) {
    LogCapture log;
    // Includes too few fields, letters in place of numbers, and a text with code 11, the purchase
    // code used below, that is spoiled by a fourth field.
    for (const char* bad : {"", "garbage", "1#$#2", "a#$#b#$#c", "0#$#x#$#11#$#4", "0#$#abc#$#122"}) {
        KymUtils::DispatchNativeMessage(bad);
    }
    EXPECT_FALSE(KymUtils::IsAdsRemoved());
    EXPECT_TRUE(log.Contains("native message dropped: garbage"));

    // Ads are put on screen first, so that the purchase can be seen to take them down.
    KymUtils::ShowAds("5,-2,-2,0,0,,0,0");
    EXPECT_TRUE(KymUtils::IsAdsVisible());
    // The middle field is the product key, and the purchase is kept in the store under that same
    // key as 1.
    KymUtils::DispatchNativeMessage("0#$#noads_pack#$#11");
    EXPECT_EQ(KeyValueStore::Shared().GetInt("noads_pack"), 1);
    EXPECT_TRUE(KymUtils::IsAdsRemoved());
    EXPECT_FALSE(KymUtils::IsAdsVisible());
    EXPECT_FALSE(KymUtils::IsInterstitialReady());
    EXPECT_TRUE(KymUtils::IsGetFreeRewardVideoReady(false, ""));  // rewarded videos stay
}

TEST_F(Facade, BroadcastReachesOnlyRegisteredReceivers) {
    LogCapture log;
    std::string got;
    // For code 56 the middle field is a receiver's name, a comma and the argument. The lambda
    // writes to a local, so nothing may be dispatched to it after this test body ends.
    KymUtils::RegisterBroadcastReceiver("TrackPelmoAdEvent", [&](const std::string& arg) { got = arg; });
    KymUtils::DispatchNativeMessage("0#$#TrackPelmoAdEvent,imp###video###1.5###sdk###pid#$#56");
    EXPECT_EQ(got, "imp###video###1.5###sdk###pid");
    KymUtils::DispatchNativeMessage("0#$#ClearData,1#$#56");
    EXPECT_TRUE(log.Contains("native broadcast to an unknown receiver ignored: ClearData"));
}

TEST_F(Facade, DeviceFactsComeFromThePlugin) {
    EXPECT_TRUE(KymUtils::IsNetworkReachable());
    EXPECT_EQ(KymUtils::GetDeviceId(), plugin->DeviceId());
    EXPECT_EQ(KymUtils::GetChannel(), "");
    KymUtils::SetVeskNativeAndroidVersion(2);
    // The store keeps a flag, not the number: version 2 is saved as 1.
    EXPECT_EQ(KeyValueStore::Shared().GetInt("IsNewVeskAndroidNativeVersion"), 1);
    // A tall screen counts as having a notch: 2340 / 1080 is about 2.17, against 1.78 for 1920 /
    // 1080.
    EXPECT_TRUE(KymUtils::IsAndroidNotchSupport(1080, 2340));
    EXPECT_FALSE(KymUtils::IsAndroidNotchSupport(1080, 1920));
}

TEST_F(Facade, TheShellsBackgroundAndForegroundEventsAreReachableByName) {
    int background = 0, foreground = 0;
    // The application's handlers are static and the ones added here capture locals, so they are
    // cleared before the test and again at its end.
    KymApplication::Reset();
    KymApplication::AddDidEnterBackground([&] { ++background; });
    KymApplication::AddWillEnterForeground([&] { ++foreground; });
    KymUtils::RegisterBroadcastReceiver("ApplicationDidEnterBackground",
                                        [](const std::string&) { KymApplication::ApplicationDidEnterBackground(); });
    KymUtils::DispatchNativeMessage("0#$#ApplicationDidEnterBackground,#$#56");
    KymUtils::DispatchNativeMessage("0#$#ApplicationWillEnterForeground,#$#56");  // not registered here
    EXPECT_EQ(background, 1);
    // A handler was added, yet it stays at 0: an event gets through only if a receiver is
    // registered under its name.
    EXPECT_EQ(foreground, 0);
    KymApplication::Reset();
}
