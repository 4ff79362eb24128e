#include "config/Localization.h"
#include "engine/audio/AudioSystem.h"
#include "engine/native/DesktopPlugin.h"
#include "engine/native/NativeBridge.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/PanelManager.h"
#include "engine/ui/UITipsPanel.h"
#include "engine/ui/UiText.h"
#include "platform/KymUtils.h"
#include "player/UserDataManager.h"
#include "services/AdsManager.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

struct Tracked {
    std::string event;
    EActionType action;
    int placement;
    ADS_FAILED reason;
    // Comparing field by field lets whole vectors of reports be checked at once, order included.
    bool operator==(const Tracked&) const = default;
};

class Ads : public ::testing::Test {
protected:
    // The plugin and the receiver are in place before Start, and the tracker is set last, so
    // tracked holds what the test itself causes.
    void SetUp() override {
        KeyValueStore::Shared().DeleteAll();
        KymUtils::Reset();
        AdsManager::Reset();
        plugin = std::make_shared<DesktopPlugin>(KeyValueStore::Shared(), DesktopPlugin::Network::Wifi, "");
        NativeBridge::Instance().SetPlugin(plugin);
        NativeBridge::Instance().SetReceiver(&KymUtils::DispatchNativeMessage);
        UITipsPanel::Register(PanelManager::Instance());
        AdsManager::Start();
        AdsManager::SetTracker([this](const std::string& e, EActionType a, int p, ADS_FAILED r) {
            tracked.push_back({e, a, p, r});
        });
    }
    void TearDown() override {
        PanelManager::Instance().DestroyAll();
        NativeBridge::Instance().SetPlugin(nullptr);
        NativeBridge::Instance().SetReceiver(nullptr);
        // The tracker captures this fixture, so it is dropped before the fixture is destroyed.
        AdsManager::SetTracker(nullptr);
        AdsManager::Reset();
        KymUtils::Reset();
    }
    std::string TipText() {
        // A missing panel or text component reads as an empty string, so the check fails instead
        // of following a null pointer.
        UiNode* n = PanelManager::Instance().FindNode("UITipsPanel/Tips/Content");
        return n && n->GetComponent<UiText>() ? n->GetComponent<UiText>()->Text() : "";
    }
    std::shared_ptr<DesktopPlugin> plugin;
    std::vector<Tracked> tracked;
};

constexpr int kOffline = static_cast<int>(ERewardVideoType::GetAdsRewardInOffline);

}  // namespace

TEST_F(Ads, OfflineShowsTheNetworkTipAndPlaysNothing) {
    plugin->SetNetwork(DesktopPlugin::Network::Offline);
    int calls = 0;
    EXPECT_FALSE(AdsManager::ShowRewardAds(ERewardVideoType::GetAdsRewardInOffline, [&](bool) { ++calls; }));
    EXPECT_FALSE(plugin->SponsorBreakRunning());
    // Delivering here would bring out a late callback. A refused request is told by the return
    // value, and the callback is not run.
    NativeBridge::Instance().DeliverPending();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(tracked, (std::vector<Tracked>{{"rewardedVideo", EActionType::Fail, kOffline, ADS_FAILED::NetworkNotReachable}}));
    EXPECT_EQ(TipText(), Localization::Get("1107"));

    plugin->SetNetwork(DesktopPlugin::Network::Wifi);
    // With the network back but no ad ready, the request is still refused, now with a different
    // reason.
    plugin->SetAdsReady(false);
    tracked.clear();
    EXPECT_FALSE(AdsManager::ShowRewardAds(ERewardVideoType::GetAdsRewardInOffline, nullptr));
    EXPECT_EQ(tracked.at(0).reason, ADS_FAILED::NotReady);
}

TEST_F(Ads, WatchedPaysClosedEarlyDoesNot) {
    std::vector<bool> results;
    // The fixture does not reset the player record, so the count is compared with its earlier
    // value. TaskManager reads the same count for its shipin condition.
    const int before = UserDataManager::instance().Condition_rewardAd_num();
    ASSERT_TRUE(AdsManager::ShowRewardAds(ERewardVideoType::GetAdsRewardInOffline, [&](bool ok) { results.push_back(ok); }));
    NativeBridge::Instance().DeliverPending();
    // Changed only after the first result is delivered, so the first ad counts as watched and the
    // second as closed early.
    plugin->SetWatchToEnd(false);
    ASSERT_TRUE(AdsManager::ShowRewardAds(ERewardVideoType::GetAdsRewardInOffline, [&](bool ok) { results.push_back(ok); }));
    NativeBridge::Instance().DeliverPending();
    EXPECT_EQ(results, (std::vector<bool>{true, false}));
    EXPECT_EQ(UserDataManager::instance().Condition_rewardAd_num(), before + 1);
    const std::vector<Tracked> expected = {
        {"rewardedVideo", EActionType::Play, kOffline, ADS_FAILED::None},
        {"rewardedVideo", EActionType::Finish, kOffline, ADS_FAILED::None},
        {"rewardedVideo", EActionType::Play, kOffline, ADS_FAILED::None},
        {"rewardedVideo", EActionType::Fail, kOffline, ADS_FAILED::UserCancel},
    };
    EXPECT_EQ(tracked, expected);
}

TEST_F(Ads, InterstitialsStaySwitchedOffAndRemovedAdsStopThem) {
    // The plugin side still says an interstitial is ready, as checked below, so this refusal comes
    // from AdsManager itself.
    EXPECT_FALSE(AdsManager::ShowInterstitialAds(EInserType::FromBack, nullptr));
    EXPECT_TRUE(tracked.empty());  // switched off: not even a failure is reported
    EXPECT_FLOAT_EQ(AdsManager::ADS_CD_INSERT(), 35.0f);
    EXPECT_TRUE(KymUtils::IsInterstitialReady());
    KymUtils::SetAdsRemoved(true);
    EXPECT_FALSE(KymUtils::IsInterstitialReady());
    // Removing ads does not stop rewarded ones, and a null callback is accepted.
    EXPECT_TRUE(AdsManager::ShowRewardAds(ERewardVideoType::GetAdsRewardInSkill1Money, nullptr));
}

TEST_F(Ads, ClicksAreReportedByKind) {
    // Kind 3 is reported as rewarded and 2 as interstitial; 7 matches neither and is dropped, so
    // three clicks leave two entries.
    AdsManager::OnAdsClick(3);
    AdsManager::OnAdsClick(2);
    AdsManager::OnAdsClick(7);
    ASSERT_EQ(tracked.size(), 2u);
    EXPECT_EQ(tracked[0].event, "rewardedVideo");
    EXPECT_EQ(tracked[1].event, "interstitial");
    EXPECT_EQ(tracked[1].action, EActionType::Click);
}
