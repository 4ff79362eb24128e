/*
 * Drives the main panel through simulated play time and player events, then reads node visibility,
 * sibling order and timers to check the outcome. The fixture opens the panel with the fourth
 * tutorial step done; the tests advance the clock with Play, raise events or press buttons, and
 * look at the scene again. The skill offers follow one cycle: a timer shows an offer, use or
 * refusal hides it, and a later timer brings it back. Play calls add up within a test, so changing
 * one duration shifts the checks after it.
 */
#include "MainScreenTestSupport.h"
#include "panels/UIMainPanel.h"
#include "panels/UISkillPanel.h"
#include "player/UserDataStore.h"

#include <gtest/gtest.h>

namespace {

const std::string kHorn = "UIMainPanel/Skill/BtnSkill4_addPeople";
const std::string kPaper = "UIMainPanel/Skill/BtnSkill3_paper";
const std::string kCola = "UIMainPanel/Skill/BtnSkill2_cola";

class MainPanel : public MainScreenTest {
protected:
    void SetUp() override {
        MainScreenTest::SetUp();
        // Set before Open, because the opening panel reads this flag: with it false the four shop
        // buttons stay hidden.
        user().SetIsOkGuideStep4(true);
        panels().Open(UIMainPanel::kName, UILevel::Common);
    }
    static UIMainPanel* Main() { return panels().Get<UIMainPanel>(UIMainPanel::kName); }
    static int Sibling(const std::string& path) { return Node(path)->GetSiblingIndex(); }
};

TEST_F(MainPanel, SkillOffersAppearOnTheirFirstTimersNewestLast) {
    EXPECT_FALSE(Visible(kHorn) || Visible(kPaper) || Visible(kCola));
    // The horn's first delay is bracketed: nothing at 39.5 s, showing at 40.5 s.
    Play(39.5f);
    EXPECT_FALSE(Visible(kHorn));
    Play(1.0f);
    EXPECT_TRUE(Visible(kHorn));
    Play(50.0f);  // 90.5 s
    EXPECT_TRUE(Visible(kPaper));
    EXPECT_FALSE(Visible(kCola));
    Play(30.0f);  // 120.5 s
    EXPECT_TRUE(Visible(kCola));
    // Index 2 is the third place, behind the two offers that appeared earlier.
    EXPECT_EQ(Sibling(kCola), 2);
    EXPECT_EQ(Sibling(kPaper), 1);
    // Stacked from the top in sibling order: the newest offer is the lowest.
    EXPECT_LT(Node(kHorn)->Rect().y, Node(kPaper)->Rect().y);
    EXPECT_LT(Node(kPaper)->Rect().y, Node(kCola)->Rect().y);
}

TEST_F(MainPanel, RefusedOfferReturnsAfterItsDelayUsedOneAfterRunningTimePlusDelay) {
    Play(121.0f);
    ASSERT_TRUE(Visible(kCola));
    Click(kCola);
    auto* skill = panels().Get<UISkillPanel>(UISkillPanel::kName);
    ASSERT_NE(skill, nullptr);
    EXPECT_EQ(skill->SkillType(), SkillEnum::speedBuff_smallBell);
    Click("UISkillPanel/Offset/BtnClose");
    EXPECT_FALSE(panels().IsOpen(UISkillPanel::kName));
    EXPECT_FALSE(Visible(kCola));
    // A hidden offer goes back to index 0, so the ones still showing stay behind it in order and
    // the next to appear can be last again.
    EXPECT_EQ(Sibling(kCola), 0);
    // Slot numbers and SkillEnum values differ: the bell is enum value 2 but slot 3, hence
    // SkillCD_3 here and m_skill3cd below.
    EXPECT_TRUE(Timer::GetIsExistTimer("SkillCD_3"));
    // The cola returns 40 s after a refusal: still hidden at 39.5 s, showing at 40.5 s.
    Play(39.5f);
    EXPECT_FALSE(Visible(kCola));
    Play(1.0f);
    ASSERT_TRUE(Visible(kCola));

    // Taken: hidden while Pet Bell runs (60 s without the card), its ring running down,
    // then back 40 s after the end.
    user().UserSkill_cola();
    EXPECT_FALSE(Visible(kCola));
    EXPECT_FLOAT_EQ(Main()->m_skill3cd, 60.0f);
    Play(30.0f);
    EXPECT_NEAR(FillOf(kCola + "/Schedule"), 0.5f, 0.02f);
    // No return timer is pending while the skill runs. It starts when the run ends, so the two
    // periods add up instead of overlapping.
    EXPECT_FALSE(Timer::GetIsExistTimer("SkillCD_3"));
    // 30 s plus 30.5 s passes the 60 s end, so the speed factor is back at 1. A further 39 s is
    // short of the 40 s delay, and one more second completes it.
    Play(30.5f);
    EXPECT_FLOAT_EQ(user().SpeedSkillBuff, 1.0f);
    EXPECT_FLOAT_EQ(Main()->m_skill3cd, 0.0f);
    EXPECT_FALSE(Visible(kCola));
    Play(39.0f);
    EXPECT_FALSE(Visible(kCola));
    Play(1.0f);
    EXPECT_TRUE(Visible(kCola));
    EXPECT_FLOAT_EQ(FillOf(kCola + "/Schedule"), 0.0f);
}

TEST_F(MainPanel, HornUseRecyclesAtOnceAndSlotsNeverHoldTwoTimers) {
    Play(41.0f);
    ASSERT_TRUE(Visible(kHorn));
    user().UserSkill_AddPeople();
    EXPECT_FALSE(Visible(kHorn));
    EXPECT_TRUE(user().AddPeopleSkillBuff);
    // Counted after the use, so the horn's pending return timer is already included and an equal
    // count later proves a replacement.
    const std::size_t timers = Timer::Count();
    // A second refusal of the same slot replaces its timer rather than adding one.
    EventMgr::Notify(EventUtil::onDoNotUseSkill, static_cast<int>(SkillEnum::addCustomer));
    EXPECT_EQ(Timer::Count(), timers);
    // The horn's return takes 60 s, longer than its first delay of about 40 s: hidden at 59.5 s,
    // back at 60.5 s.
    Play(59.5f);
    EXPECT_FALSE(Visible(kHorn));
    Play(1.0f);
    EXPECT_TRUE(Visible(kHorn));

    // Slots outside 1..3 and the coin gift's slot 4 change nothing.
    for (int slot : {0, 4, 7, -1}) {
        EventMgr::Notify(EventUtil::onUseSkill, slot, 10.0f);
        EventMgr::Notify(EventUtil::onUseSkillEnd, slot);
    }
    // The coin gift has no button among the three offers and 99 matches no skill, so neither
    // refusal may hide the horn or start a timer.
    EventMgr::Notify(EventUtil::onDoNotUseSkill, static_cast<int>(SkillEnum::getCoin));
    EventMgr::Notify(EventUtil::onDoNotUseSkill, 99);
    EXPECT_TRUE(Visible(kHorn));
    EXPECT_FALSE(Timer::GetIsExistTimer("SkillCD_1"));  // offered: no timer pending
}

TEST_F(MainPanel, ButtonsOfTheShopWaitForTheFourthTutorialStep) {
    // SetUp opened the panel with the step done, so it has to be closed and opened again with the
    // flag false.
    panels().Close(UIMainPanel::kName);
    panels().Update();
    user().SetIsOkGuideStep4(false);
    panels().Open(UIMainPanel::kName, UILevel::Common);
    for (const char* name : {"BtnGrowUp", "BtnManager", "BtnWelfare", "BtnOffLine"}) {
        EXPECT_FALSE(Visible(std::string("UIMainPanel/") + name)) << name;
    }
    EXPECT_TRUE(Visible("UIMainPanel/BtnSetting"));
    EXPECT_FALSE(Visible("UIMainPanel/BtnRichMan"));  // only the tutorial's investor step shows it
    // Two conditions must hold together: event 4 with the flag false shows nothing, and event 3
    // with the flag true shows nothing either.
    EventMgr::Notify(EventUtil::onGuideTriggered, 4);
    EXPECT_FALSE(Visible("UIMainPanel/BtnGrowUp"));  // the step is not done yet
    user().SetIsOkGuideStep4(true);
    EventMgr::Notify(EventUtil::onGuideTriggered, 3);
    EXPECT_FALSE(Visible("UIMainPanel/BtnGrowUp"));
    EventMgr::Notify(EventUtil::onGuideTriggered, 4);
    for (const char* name : {"BtnGrowUp", "BtnManager", "BtnWelfare", "BtnOffLine"}) {
        EXPECT_TRUE(Visible(std::string("UIMainPanel/") + name)) << name;
    }
}

TEST_F(MainPanel, RedDotsFollowTheirEventsAndReopeningHidesTheCardDot) {
    EXPECT_GE(redDotRequests, 1);  // opening asks the task service
    EXPECT_FALSE(Visible("UIMainPanel/BtnCard/Red"));
    EventMgr::Notify(EventUtil::onFlushCardRed, true);
    EventMgr::Notify(EventUtil::onFlushTaskRed, true);
    EXPECT_TRUE(Visible("UIMainPanel/BtnCard/Red"));
    EXPECT_TRUE(Visible("UIMainPanel/BtnTask/Red"));
    // Opening a panel that is already open runs its opening steps again, which clears the card dot
    // without any event.
    panels().Open(UIMainPanel::kName, UILevel::Common);
    EXPECT_FALSE(Visible("UIMainPanel/BtnCard/Red"));
    EventMgr::Notify(EventUtil::onFlushTaskRed, false);
    EXPECT_FALSE(Visible("UIMainPanel/BtnTask/Red"));
    // Re-opening registered each handler once: one raise, one handler.
    EXPECT_EQ(EventMgr::HandlerCount(EventUtil::onFlushCardRed), 1u);
}

TEST_F(MainPanel, SavesEveryTenSecondsAndCountsPlayTime) {
    // The key's presence stands for a save: none at 9.5 s, one by 10.5 s. Deleting it afterwards
    // makes the second save, due at 20 s, visible.
    EXPECT_FALSE(KeyValueStore::Shared().HasKey(UserDataStore::kKeyUserData));
    const float before = user().CumulativeTime();
    Play(9.5f);
    EXPECT_FALSE(KeyValueStore::Shared().HasKey(UserDataStore::kKeyUserData));
    Play(1.0f);
    EXPECT_TRUE(KeyValueStore::Shared().HasKey(UserDataStore::kKeyUserData));
    KeyValueStore::Shared().DeleteAll();
    Play(10.0f);
    EXPECT_TRUE(KeyValueStore::Shared().HasKey(UserDataStore::kKeyUserData));
    EXPECT_NEAR(user().CumulativeTime() - before, 20.5f, 0.01f);
}

TEST_F(MainPanel, ButtonsOpenTheirPanelsWithTheRightOffer) {
    Click("UIMainPanel/BtnSetting");
    EXPECT_TRUE(panels().IsOpen("UISettingPanel"));
    Click("UIMainPanel/BtnOffLine");
    EXPECT_TRUE(panels().IsOpen("UIOfflineManager"));
    Play(41.0f);
    Click(kHorn);
    // The pointer is used again after the investor button below, because both offers are shown by
    // the same panel instance.
    auto* skill = panels().Get<UISkillPanel>(UISkillPanel::kName);
    ASSERT_NE(skill, nullptr);
    EXPECT_EQ(skill->SkillType(), SkillEnum::addCustomer);
    EXPECT_TRUE(Visible("UISkillPanel/Offset/BtnOkAD"));
    EXPECT_FALSE(Visible("UISkillPanel/Offset/BtnOk"));
    Node("UIMainPanel/BtnRichMan")->SetActive(true);  // as the tutorial's investor step does
    Click("UIMainPanel/BtnRichMan");
    EXPECT_EQ(skill->SkillType(), SkillEnum::getCoin);
    EXPECT_TRUE(Visible("UISkillPanel/Offset/BtnOk"));
}

}  // namespace
