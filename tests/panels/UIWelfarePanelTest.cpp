/*
 * Follows the welfare draw from video button to payment: the plugin reports a watched video, a
 * prize is drawn by weight, three reels spin for two seconds of game time, then stop on its digits
 * and the gems are paid. The draw and the stop positions are also tested alone, as static
 * functions without a panel. Panel tests advance time with Play and start from 100 gems, so a
 * payment shows as 100 plus the prize. The tracker and the queued network events record what the
 * panel reports along the way.
 */
#include "MainScreenTestSupport.h"
#include "config/GiftTemplate.h"
#include "panels/UIWelfarePanel.h"
#include "services/QZBrokenNetworkLog.h"
#include "services/StarloftHelper.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <utility>

namespace {

class WelfarePanel : public MainScreenTest {
protected:
    // Reset comes before Init so that no queued event from an earlier test is counted.
    void SetUp() override {
        MainScreenTest::SetUp();
        StarloftHelper::Reset();
        StarloftHelper::Init("1150", "0123456789abcdef");  // no endpoint: events wait in the queue
        // Only the start of a rewarded video is recorded, by placement; other advertising events
        // are ignored.
        AdsManager::SetTracker([this](const std::string& name, EActionType action, int placement, ADS_FAILED) {
            if (name == "rewardedVideo" && action == EActionType::Play) videosStarted.push_back(placement);
        });
        user().SetIsFirstEnterGame(false);  // a returning player: diamonds fly in when won
        user().SetGem(100);
    }
    void TearDown() override {
        // The tracker captured this fixture, so it must be cleared before the fixture is
        // destroyed.
        AdsManager::SetTracker(nullptr);
        StarloftHelper::Reset();
        MainScreenTest::TearDown();
    }

    static UIWelfarePanel* OpenPanel() { return panels().Open<UIWelfarePanel>(UIWelfarePanel::kName); }
    static UIWelfarePanel* Panel() { return panels().Get<UIWelfarePanel>(UIWelfarePanel::kName); }
    // The player taps the video button and the plugin answers.
    static void WatchVideo() {
        Click("UIWelfarePanel/Offset/BtnAd");
        DeliverAds();
    }
    // Returns v1, v2 and v3 of each queued getDiamond event, in queue order. Only the first entry
    // of a text's "events" array is read, so a text holding several would yield at most one.
    static std::vector<std::vector<std::string>> TrackedDiamonds() {
        std::vector<std::vector<std::string>> out;
        for (const auto& text : QZBrokenNetworkLog::QueuedTexts()) {
            const auto event = nlohmann::json::parse(text)["events"][0];
            if (event["action"] != "getDiamond") continue;
            out.push_back({event["v1"], event["v2"], event["v3"]});
        }
        return out;
    }

    std::vector<int> videosStarted;
    EventRecorder events;
};

// Weights are summed row by row and the first sum that is not below the draw wins. The first sum
// is 150, so 0 to 150 give 18, and 151 passes to the next row, which gives 20 up to 300.
TEST(WelfareDraw, TakesTheFirstRowWhoseRunningWeightReachesTheDraw) {
    ASSERT_EQ(GiftTemplate::TotalWeight(), 1450);
    const std::vector<std::pair<int, int>> cases = {
        {0, 18},    {150, 18}, {151, 20},  {300, 20},  {1200, 48},  {1201, 50},
        {1380, 88}, {1381, 100}, {1434, 388}, {1444, 666}, {1448, 888}, {1449, 999}, {1450, 999},
    };
    for (const auto& [draw, prize] : cases) EXPECT_EQ(UIWelfarePanel::PrizeFor(draw), prize) << "draw " << draw;
    // Outside 0..W there is no row: nothing is won rather than a made-up prize.
    EXPECT_EQ(UIWelfarePanel::PrizeFor(1451), 0);
    // A bare scan would give 18 here, because the first sum, 150, is already above -1; negative
    // draws need their own check.
    EXPECT_EQ(UIWelfarePanel::PrizeFor(-1), 0);
}

// Each digit times the digit height is a stop. For 388 at height 250 that is 3 * 250 = 750 and
// twice 8 * 250 = 2000. 18 is read as 0, 1, 8, so the hundreds reel stays at 0.
TEST(WelfareDraw, ReelsReadTheHundredsTensAndUnits) {
    using Stops = std::array<float, 3>;
    EXPECT_EQ(UIWelfarePanel::StopPositions(388, 250), (Stops{750, 2000, 2000}));
    EXPECT_EQ(UIWelfarePanel::StopPositions(18, 250), (Stops{0, 250, 2000}));
    EXPECT_EQ(UIWelfarePanel::StopPositions(100, 250), (Stops{250, 0, 0}));
    EXPECT_EQ(UIWelfarePanel::StopPositions(999, 250), (Stops{2250, 2250, 2250}));
}

TEST_F(WelfarePanel, DrawsOnlyTablePrizesSmallOnesFarMoreOften) {
    UIWelfarePanel* panel = OpenPanel();
    int small = 0, large = 0;
    // OpenGame draws anew on each call, even while a spin is running, so no time has to pass
    // between draws.
    for (int i = 0; i < 2000; ++i) {
        panel->OpenGame();
        const int prize = panel->GetGemNum();
        ASSERT_GE(prize, 18);
        ASSERT_LE(prize, 999);
        small += prize <= 48;
        large += prize >= 500;
    }
    // Weights 1200 and 16 of 1450.
    EXPECT_GT(small, 1500);
    EXPECT_LT(large, 60);
}

TEST_F(WelfarePanel, ReelsStepUpAndWrapToTheirFirstZero) {
    UIWelfarePanel* panel = OpenPanel();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(panel->LineY(i), 0.0f);
    panel->FixedUpdate();
    EXPECT_EQ(panel->LineY(0), 0.0f) << "idle reels stand still";
    panel->OpenGame();
    // Each fixed step moves a reel by 50: 49 steps reach 2450, and the 50th would reach 2500, ten
    // digits of 250, where it wraps to 0.
    for (int step = 1; step <= 49; ++step) panel->FixedUpdate();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(panel->LineY(i), 2450.0f);
    panel->FixedUpdate();  // 2500 is the repeated 0: back to the first one
    for (int i = 0; i < 3; ++i) EXPECT_EQ(panel->LineY(i), 0.0f);
    panel->FixedUpdate();
    EXPECT_EQ(panel->LineY(2), 50.0f);
}

TEST_F(WelfarePanel, WatchedVideoSpinsTwoSecondsThenStopsOnThePrizeAndPaysOnce) {
    UIWelfarePanel* panel = OpenPanel();
    WatchVideo();
    EXPECT_EQ(videosStarted, std::vector<int>{6});
    ASSERT_FALSE(panel->IsPause());
    // The prize is fixed when the spin starts, so it can be read now and compared with the stops
    // and the payment later.
    const int prize = panel->GetGemNum();
    EXPECT_EQ(SpriteOf("UIWelfarePanel/Offset/BtnAd"), "btn_huise") << "greyed while the reels run";

    // 1.9 seconds is just short of the two-second spin, and the 0.2 played later carries it past
    // the end.
    Play(1.9f);
    EXPECT_FALSE(panel->IsPause());
    EXPECT_EQ(user().Gem(), 100) << "nothing is paid while the reels run";
    // Cleared here so that the event count below covers only the payout.
    events.Clear();

    Play(0.2f);
    ASSERT_TRUE(panel->IsPause());
    EXPECT_EQ(user().Gem(), 100 + prize);
    EXPECT_EQ(SpriteOf("UIWelfarePanel/Offset/BtnAd"), "btn_chengse_chang");
    const auto stops = UIWelfarePanel::StopPositions(prize, 250);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(panel->LineY(i), stops[static_cast<std::size_t>(i)]) << "reel " << i;
    EXPECT_EQ(events.Count(EventUtil::onCoinChanged), 1);
    EXPECT_EQ(events.Last(EventUtil::onShowMoneyVFX), (std::vector<float>{2, static_cast<float>(prize)}));
    EXPECT_EQ(TrackedDiamonds(), (std::vector<std::vector<std::string>>{{std::to_string(prize), "2", ""}}));

    Play(3.0f);
    EXPECT_EQ(user().Gem(), 100 + prize) << "stopped reels pay once";
    EXPECT_EQ(TrackedDiamonds().size(), 1u);

    // No cool-down: the next video spins again at once.
    WatchVideo();
    EXPECT_FALSE(panel->IsPause());

    // The user data is dropped and loaded again, so the gems can only come from storage.
    UserDataManager::ResetForTests();
    user().Start();
    EXPECT_EQ(user().Gem(), 100 + prize) << "the payment was saved";
}

TEST_F(WelfarePanel, VideoButtonDoesNothingWhileTheReelsRun) {
    UIWelfarePanel* panel = OpenPanel();
    WatchVideo();
    const int prize = panel->GetGemNum();
    // The second tap comes a quarter of the way into the spin. It must neither start a video nor
    // draw a new prize, and the end pays once.
    Play(0.5f);
    WatchVideo();
    EXPECT_EQ(videosStarted.size(), 1u) << "no second video during a spin";
    EXPECT_EQ(panel->GetGemNum(), prize);
    Play(2.0f);
    EXPECT_EQ(user().Gem(), 100 + prize);
}

TEST_F(WelfarePanel, FailedSkippedOrUnavailableVideoStartsNothing) {
    UIWelfarePanel* panel = OpenPanel();
    plugin->SetWatchToEnd(false);
    WatchVideo();
    EXPECT_TRUE(panel->IsPause());
    // Switched back on so that the second attempt fails only because no video is ready.
    plugin->SetWatchToEnd(true);
    plugin->SetAdsReady(false);
    WatchVideo();
    EXPECT_TRUE(panel->IsPause());
    EXPECT_TRUE(panels().IsOpen(UITipsPanel::kName)) << "the advertising service shows its tip";
    // Longer than a whole spin, so one started by mistake would have paid by now.
    Play(3.0f);
    EXPECT_EQ(user().Gem(), 100);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(panel->LineY(i), 0.0f);
}

TEST_F(WelfarePanel, MalformedPluginAnswersAreLoggedAndStartNothing) {
    UIWelfarePanel* panel = OpenPanel();
    plugin->SetAdsReady(true);
    // Clicked without DeliverAds, so the reward request is still open and an accepted message
    // would have a panel to reach.
    Click("UIWelfarePanel/Offset/BtnAd");
    LogCapture log;
    // The messages have empty, missing or extra fields between the "#$#" separators, or numbers
    // with letters in them, such as "x" and "5a5".
    for (const char* message : {"", "0#$#GetAdsRewardInWelfare", "x#$#GetAdsRewardInWelfare#$#53", "0#$#GetAdsRewardInWelfare#$#5a5",
                                "#$##$#", "0#$#GetAdsRewardInWelfare#$#55#$#9"}) {
        KymUtils::DispatchNativeMessage(message);
    }
    EXPECT_TRUE(log.Contains("native message dropped"));
    EXPECT_TRUE(panel->IsPause()) << "no reward reached the panel";
    Play(3.0f);
    EXPECT_EQ(user().Gem(), 100);
}

TEST_F(WelfarePanel, ClosingDuringTheSpinForfeitsThePrize) {
    OpenPanel();
    // Counted before the video, so the later comparison shows that closing removed exactly what
    // the spin added.
    const std::size_t timers = Timer::Count();
    WatchVideo();
    Play(1.0f);
    Click("UIWelfarePanel/Offset/BtnClose");
    EXPECT_FALSE(panels().IsOpen(UIWelfarePanel::kName));
    EXPECT_EQ(Timer::Count(), timers) << "the spin's timer goes with the panel";
    Play(3.0f);
    EXPECT_EQ(user().Gem(), 100);
    EXPECT_TRUE(TrackedDiamonds().empty());

    // A video that ends after the panel closed has nothing to spin.
    OpenPanel();
    Click("UIWelfarePanel/Offset/BtnAd");
    // The panel closes between the tap and the plugin's answer, so the reward arrives with no
    // panel open.
    panels().Close(UIWelfarePanel::kName);
    DeliverAds();
    Play(3.0f);
    EXPECT_EQ(user().Gem(), 100);
}

TEST_F(WelfarePanel, ReelsStandStillWhileGameTimeDoes) {
    UIWelfarePanel* panel = OpenPanel();
    WatchVideo();
    // 300 frames of 1/60 second are five seconds of unscaled time, well over a spin. Reels or a
    // timer driven by unscaled time would have moved or paid.
    for (int frame = 0; frame < 300; ++frame) {
        Time::deltaTime = 0.0f;  // time scale 0
        Time::unscaledDeltaTime = 1.0f / 60.0f;
        Timer::Update();
        panels().Update();
    }
    // Static time values outlive the test, so the unscaled step is set back to zero.
    Time::unscaledDeltaTime = 0.0f;
    EXPECT_FALSE(panel->IsPause());
    EXPECT_EQ(panel->LineY(0), 0.0f);
    EXPECT_EQ(user().Gem(), 100);
}

}  // namespace
