/*
 * Plays out an absence from the game and checks what the offline reward panel pays for it.
 * ComeBackAfter saves the player, reloads the record and moves the clock, and opening the panel
 * then turns the elapsed seconds into a capped time and a coin reward. The buttons collect that
 * reward once, twice for gems or three times for a watched video, and one of them leads on to the
 * manager panel. The record must be saved before the panel is opened, otherwise it does not open
 * at all.
 */
#include "MainScreenTestSupport.h"
#include "panels/UIOfflineManager.h"
#include "panels/UIOfflineRewardPanel.h"
#include "numbers/UnitConversion.h"
#include "player/OfflineEarnings.h"

#include <gtest/gtest.h>

namespace {

const std::string kOfflineRewardPanelPath = "UIOfflineRewardPanel";

class OfflineReward : public MainScreenTest {
protected:
    // Leaves (saving, as quitting does), stays away, and starts again.
    static void ComeBackAfter(double seconds) {
        // The save has to come before the reset, as Start can only bring back what was written.
        // The clock moves after Start, so the absence is measured up to the opening of the panel
        // and not up to the loading. A failed ASSERT leaves only this helper, and the calling test
        // runs on.
        user().SetIsFirstEnterGame(false);
        ASSERT_TRUE(user().SaveUserData());
        UserDataManager::ResetForTests();
        user().Start();
        GameClock::MoveBy(seconds);
    }
    static UIOfflineRewardPanel* OpenPanel() {
        return panels().Open<UIOfflineRewardPanel>(kOfflineRewardPanelPath, UILevel::Common);
    }
    static std::string Coins() { return user().TotalCoin().GetValue(); }
};

// Without a manager the limit is 2 hours, so 36000 seconds away count as 7200. The time text shows
// this capped value too, not the ten hours.
TEST_F(OfflineReward, TenHoursAwayPayTwoHoursAndSayHowLongAndHowMuch) {
    ComeBackAfter(36000);
    UIOfflineRewardPanel* panel = OpenPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Seconds(), 7200);
    EXPECT_EQ(TextOf(kOfflineRewardPanelPath + "/Offset/TextOffLineTime"), "Away for 2Hours 0Minutes 0Seconds");
    EXPECT_EQ(TextOf(kOfflineRewardPanelPath + "/Offset/TextMaxTime"), "At most 2Hours 0Minutes");
    EXPECT_EQ(panel->GotCoin().GetValue(), OfflineEarnings::Reward(7200).GetValue());
    EXPECT_EQ(TextOf(kOfflineRewardPanelPath + "/Offset/TextGetCoin"), UnitConversion::StringDisplay(panel->GotCoin()));
    EXPECT_EQ(TextOf(kOfflineRewardPanelPath + "/Offset/BtnGet/TextPrice"), "20");  // the price shown is the price charged
    EXPECT_TRUE(Visible(kOfflineRewardPanelPath + "/Offset/BtnGetManager"));

    // The texts with numbers follow a language switch like the table texts do.
    Localization::SwitchLanguage(Localization::kChineseCode);
    Play(0.1f);
    EXPECT_EQ(TextOf(kOfflineRewardPanelPath + "/Offset/TextOffLineTime"), "离开了2小时0分0秒");
    EXPECT_EQ(TextOf(kOfflineRewardPanelPath + "/Offset/TextMaxTime"), "最多2小时0分钟");
    EXPECT_EQ(TextOf(kOfflineRewardPanelPath + "/Offset/BtnGet/Text"), "双倍领取");
}

TEST_F(OfflineReward, CollectingOnceTwiceOrThreeTimesTheReward) {
    struct Case {
        const char* button;
        int multiple;
        int gemsBefore;
        int gemsAfter;
    };
    // Both close buttons pay the plain reward. Doubling costs 20 gems, 50 down to 30, while the
    // video triples it and leaves the gems alone.
    for (const Case& c : {Case{"BtnClose2", 1, 50, 50}, Case{"BtnClose", 1, 50, 50}, Case{"BtnGet", 2, 50, 30},
                          Case{"BtnGetAD", 3, 50, 50}}) {
        SCOPED_TRACE(c.button);
        // Set before leaving, so that the 1000 coins are part of the record that is saved and
        // loaded again.
        user().SetTotalCoin(BigDecimal("1000"));
        ComeBackAfter(3600);
        user().SetGem(c.gemsBefore);
        UIOfflineRewardPanel* panel = OpenPanel();
        ASSERT_NE(panel, nullptr);
        const BigDecimal got = panel->GotCoin();
        // With a reward of zero every multiple would give the same total and the check below would
        // prove nothing.
        ASSERT_NE(got.GetValue(), "0");
        Click(kOfflineRewardPanelPath + "/Offset/" + c.button);
        // The video's result arrives only here, so the triple reward cannot be checked before this
        // call.
        DeliverAds();
        EXPECT_EQ(Coins(), (BigDecimal("1000") + got * BigDecimal(std::to_string(c.multiple))).GetValue());
        EXPECT_EQ(user().Gem(), c.gemsAfter);
        EXPECT_FALSE(panels().IsOpen(kOfflineRewardPanelPath));
        panels().Update();
        // Clears what the panel class keeps between openings, so the next button starts from a
        // fresh absence.
        UIOfflineRewardPanel::ResetForTests();
    }
}

// 19 gems are one below the price of doubling, and the video is broken off before its end. Neither
// attempt may pay, charge or close the panel, so the player can still collect. Opening again with
// 20 gems turns the button green.
TEST_F(OfflineReward, TooFewDiamondsOrASkippedVideoLeaveThePanelOpen) {
    ComeBackAfter(3600);
    user().SetGem(19);
    UIOfflineRewardPanel* panel = OpenPanel();
    EXPECT_EQ(SpriteOf(kOfflineRewardPanelPath + "/Offset/BtnGet"), "btn_huise");
    const std::string coins = Coins();
    Click(kOfflineRewardPanelPath + "/Offset/BtnGet");
    plugin->SetWatchToEnd(false);
    Click(kOfflineRewardPanelPath + "/Offset/BtnGetAD");
    DeliverAds();
    EXPECT_TRUE(panels().IsOpen(kOfflineRewardPanelPath));
    EXPECT_EQ(Coins(), coins);
    EXPECT_EQ(user().Gem(), 19);
    EXPECT_FALSE(panel->Collected());
    user().SetGem(20);
    OpenPanel();
    EXPECT_EQ(SpriteOf(kOfflineRewardPanelPath + "/Offset/BtnGet"), "btn_lvse");
}

// Level 30 raises the limit to 36000 seconds, so the last hour of the 39600 away is cut off. With
// a manager already hired there is nothing to offer, hence no hire button.
TEST_F(OfflineReward, ManagerLengthensTheLimitAndHidesTheHireButton) {
    user().SetIsHireManager(true);
    user().SetHireManagerLv(30);
    ComeBackAfter(36000 + 3600);
    UIOfflineRewardPanel* panel = OpenPanel();
    EXPECT_EQ(panel->Seconds(), 36000);
    EXPECT_EQ(TextOf(kOfflineRewardPanelPath + "/Offset/TextMaxTime"), "At most 10Hours 0Minutes");
    EXPECT_FALSE(Visible(kOfflineRewardPanelPath + "/Offset/BtnGetManager"));
}

// Going to the manager closes this panel, so the plain reward has to be paid on the way out or it
// would be lost.
TEST_F(OfflineReward, HireButtonCollectsThenOpensTheManager) {
    ComeBackAfter(3600);
    UIOfflineRewardPanel* panel = OpenPanel();
    const BigDecimal got = panel->GotCoin();
    const BigDecimal before = user().TotalCoin();
    Click(kOfflineRewardPanelPath + "/Offset/BtnGetManager");
    EXPECT_EQ(Coins(), (before + got).GetValue());
    EXPECT_FALSE(panels().IsOpen(kOfflineRewardPanelPath));
    EXPECT_TRUE(panels().IsOpen(UIOfflineManager::kName));
}

// No ComeBackAfter here: without a saved record there is no moment to count the absence from, and
// Open returns null.
TEST_F(OfflineReward, NeverSavedRecordClosesAtOnce) {
    EXPECT_EQ(OpenPanel(), nullptr);
    EXPECT_FALSE(panels().IsOpen(kOfflineRewardPanelPath));
}

// After collecting, only the time since then counts: the second opening sees 60 seconds, not
// 36060.
TEST_F(OfflineReward, OpeningAgainInTheSameRunDoesNotPayTheAbsenceTwice) {
    ComeBackAfter(36000);
    OpenPanel();
    Click(kOfflineRewardPanelPath + "/Offset/BtnClose2");
    ASSERT_TRUE(user().SaveUserData());  // the autosave after collecting
    GameClock::MoveBy(60);
    UIOfflineRewardPanel* again = OpenPanel();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Seconds(), 60);
}

}  // namespace
