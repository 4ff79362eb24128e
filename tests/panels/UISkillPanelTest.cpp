/*
 * Checks the skill offer panel: its texts, the size of the coin gift, and what accepting, watching
 * a video or closing does. Offer opens the panel with a skill and a free flag, which decides
 * between the plain button and the video button. Accepting changes the player state and raises a
 * use event, while closing raises a refusal. The fixture collects refusals, a recorder keeps the
 * other events with their arguments as floats, and DeliverAds hands over the result of a requested
 * video.
 */
#include "MainScreenTestSupport.h"
#include "panels/UISkillPanel.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

class SkillPanel : public MainScreenTest {
protected:
    void SetUp() override {
        MainScreenTest::SetUp();
        // Registered with this fixture as owner and removed again in TearDown, since the handler
        // writes to a member of the fixture.
        EventMgr::Register<int>(EventUtil::onDoNotUseSkill, this, [this](int skill) { refused.push_back(skill); });
    }
    void TearDown() override {
        EventMgr::Unregister<int>(EventUtil::onDoNotUseSkill, this);
        MainScreenTest::TearDown();
    }
    static UISkillPanel* Offer(SkillEnum skill, bool isFree) {
        auto data = std::make_shared<UISkillPanelData>();
        data->SkillType = skill;
        data->isFree = isFree;
        return panels().Open<UISkillPanel>(UISkillPanel::kName, UILevel::Common, data);
    }
    static bool Open() { return panels().IsOpen(UISkillPanel::kName); }
    std::vector<int> refused;
    EventRecorder events;
};

TEST_F(SkillPanel, ShowsEachSkillsTextsAndTheButtonOfItsGrant) {
    const std::vector<std::tuple<SkillEnum, const char*, const char*, const char*>> cases = {
        {SkillEnum::getCoin, "Angel Investment", "I have faith in your shop. Hope you can accept my investment!", "Profit"},
        {SkillEnum::speedBuff_smallBell, "Pet Bell", "Use Pet Bell to speed up!", "Speed×2"},
        {SkillEnum::gainBuff_cate, "Food Temptation", "Use Food Temptation to get customers spending more money!",
         "Coins×2"},
        {SkillEnum::addCustomer, "Promotion Horn", "Use Promotion Horn to attract more customers!", "Customer"},
    };
    // The panel is not closed between cases, so each offer has to replace what the one before left
    // behind, including the amount and the choice of button.
    for (const auto& [skill, name, des, info] : cases) {
        const bool isFree = skill == SkillEnum::getCoin;
        Offer(skill, isFree);
        EXPECT_EQ(TextOf("UISkillPanel/Offset/Text_Name"), name);
        EXPECT_EQ(TextOf("UISkillPanel/Offset/Text_Des"), des);
        EXPECT_EQ(TextOf("UISkillPanel/Offset/TextInfo"), info);
        EXPECT_EQ(Visible("UISkillPanel/Offset/BtnOk"), isFree);
        EXPECT_EQ(Visible("UISkillPanel/Offset/BtnOkAD"), !isFree);
        // Only the gift shows an amount; both texts then sit 134 units further left.
        EXPECT_EQ(TextOf("UISkillPanel/Offset/TextCoinNum").empty(), !isFree) << name;
    }
    // Taken while the horn, the last case above, is shown, so it is the unshifted position.
    const float infoX = Node("UISkillPanel/Offset/TextInfo")->Layout().anchoredPosition.x;
    Offer(SkillEnum::getCoin, true);
    Offer(SkillEnum::getCoin, true);  // re-opened: shifted once, not twice
    EXPECT_FLOAT_EQ(Node("UISkillPanel/Offset/TextInfo")->Layout().anchoredPosition.x, infoX - 134.0f);
}

TEST_F(SkillPanel, GiftIsSecondsOfIncomeInPlainDigits) {
    // Seconds × income × (1 + bonus): 80 × 100 = 8000, and a bonus of 0.5 turns 100 × 100 into
    // 15000.
    EXPECT_EQ(UISkillPanel::GiftFor(80, 100, 0).GetValue(), "8000");
    EXPECT_EQ(UISkillPanel::GiftFor(150, 100, 0).GetValue(), "15000");
    EXPECT_EQ(UISkillPanel::GiftFor(100, 100, 0.5).GetValue(), "15000");
    EXPECT_EQ(UISkillPanel::GiftFor(100, 2e13, 0).GetValue(), "2000000000000000");
    // The product overflows a double to infinity, which has no decimal digits to pay out.
    EXPECT_EQ(UISkillPanel::GiftFor(100, 1e300 * 1e300, 0).GetValue(), "0");  // no finite amount pays nothing

    // The panel's gift lies in 80..150 seconds of the live income.
    const double income = cards().GetIncomeSecWithShopEarn();
    for (int i = 0; i < 20; ++i) {
        const double gift = std::stod(Offer(SkillEnum::getCoin, true)->getCoinNum().GetValue());
        // The lower bound is rounded down because the gift is a whole number of coins and may lose
        // its fraction.
        EXPECT_GE(gift, std::floor(80 * income));
        EXPECT_LE(gift, 150 * income);
    }
}

TEST_F(SkillPanel, FreeGiftPaysWhatItShowed) {
    user().SetTotalCoin(BigDecimal("1000"));
    UISkillPanel* panel = Offer(SkillEnum::getCoin, true);
    // Copied before the press: the amount is drawn for this offer, and the same value has to be
    // paid.
    const BigDecimal gift = panel->getCoinNum();
    ASSERT_NE(gift.GetValue(), "0");
    Click("UISkillPanel/Offset/BtnOk");
    EXPECT_EQ(user().TotalCoin().GetValue(), (BigDecimal("1000") + gift).GetValue());
    EXPECT_EQ(events.Last(EventUtil::onShowMoneyVFX), (std::vector<float>{1, 0}));
    // The first number is the slot and the second the running time: the gift is slot 4 and runs
    // for 0 s.
    EXPECT_EQ(events.Last(EventUtil::onUseSkill), (std::vector<float>{4, 0}));
    EXPECT_FALSE(Open());
    EXPECT_TRUE(refused.empty());
}

TEST_F(SkillPanel, VideoGrantsOnlyWhenWatchedToTheEnd) {
    Offer(SkillEnum::gainBuff_cate, false);
    plugin->SetWatchToEnd(false);
    Click("UISkillPanel/Offset/BtnOkAD");
    DeliverAds();
    EXPECT_FLOAT_EQ(user().CoinSkillBuff, 1.0f);
    EXPECT_TRUE(Open());  // skipped: the offer stays

    // With no ad ready the press must leave the offer open, so that the player can try again
    // later.
    plugin->SetAdsReady(false);
    Click("UISkillPanel/Offset/BtnOkAD");
    DeliverAds();
    EXPECT_TRUE(Open());

    plugin->SetAdsReady(true);
    plugin->SetWatchToEnd(true);
    Click("UISkillPanel/Offset/BtnOkAD");
    DeliverAds();
    EXPECT_FLOAT_EQ(user().CoinSkillBuff, 2.0f);
    // Food Temptation reports slot 2 and 60 s, although its SkillEnum value is 3.
    EXPECT_EQ(events.Last(EventUtil::onUseSkill), (std::vector<float>{2, 60}));
    EXPECT_FALSE(Open());
    EXPECT_TRUE(refused.empty());
}

TEST_F(SkillPanel, SecondFoodTemptationWhileRunningNeitherStacksNorExtends) {
    // The second grant comes 20 s into the first. The loop ends at 40 s, so a restart would last
    // until 80 s and stacking would raise the factor above 2.
    for (int i = 0; i < 2; ++i) {
        Offer(SkillEnum::gainBuff_cate, true);  // free here to keep the test on the skill
        Node("UISkillPanel/Offset/BtnOk")->SetActive(true);
        Click("UISkillPanel/Offset/BtnOk");
        Play(20.0f);
    }
    EXPECT_FLOAT_EQ(user().CoinSkillBuff, 2.0f);
    // The ignored grant raises no use event either, so listeners do not restart their own
    // countdown.
    EXPECT_EQ(events.Count(EventUtil::onUseSkill), 1);
    Play(20.5f);  // 60.5 s after the first grant
    EXPECT_FLOAT_EQ(user().CoinSkillBuff, 1.0f);
    EXPECT_EQ(events.Count(EventUtil::onUseSkillEnd), 1);
}

TEST_F(SkillPanel, HornAndBellTakeEffectThroughThePlayerState) {
    Offer(SkillEnum::addCustomer, false);
    Click("UISkillPanel/Offset/BtnOkAD");
    DeliverAds();
    EXPECT_TRUE(user().AddPeopleSkillBuff);
    // The horn has no running time, so it reports 0, while the bell below reports 60 s in slot 3.
    EXPECT_EQ(events.Last(EventUtil::onUseSkill), (std::vector<float>{1, 0}));
    Offer(SkillEnum::speedBuff_smallBell, false);
    Click("UISkillPanel/Offset/BtnOkAD");
    DeliverAds();
    EXPECT_FLOAT_EQ(user().SpeedSkillBuff, 2.0f);
    EXPECT_EQ(events.Last(EventUtil::onUseSkill), (std::vector<float>{3, 60}));
}

TEST_F(SkillPanel, ClosingRefusesWithTheSkillsOwnNumber) {
    for (SkillEnum skill : {SkillEnum::speedBuff_smallBell, SkillEnum::gainBuff_cate, SkillEnum::addCustomer}) {
        Offer(skill, false);
        Click("UISkillPanel/Offset/BtnClose");
        EXPECT_FALSE(Open());
    }
    // Refusals carry the SkillEnum value, not the slot: bell, food and horn give 2, 3 and 4,
    // whereas their use events carry 3, 2 and 1. A listener has to translate between the two.
    EXPECT_EQ(refused, (std::vector<int>{2, 3, 4}));
    EXPECT_FLOAT_EQ(user().CoinSkillBuff, 1.0f);
    EXPECT_FLOAT_EQ(user().SpeedSkillBuff, 1.0f);
}

TEST_F(SkillPanel, VideoWatchedAfterThePanelClosedStillPays) {
    plugin->SetSponsorBreakHook(nullptr);
    Offer(SkillEnum::speedBuff_smallBell, false);
    Click("UISkillPanel/Offset/BtnOkAD");
    // Closing comes between the request and the ad's result, so the grant must not depend on the
    // panel still being open.
    panels().Close(UISkillPanel::kName);
    DeliverAds();
    EXPECT_FLOAT_EQ(user().SpeedSkillBuff, 2.0f);
}

}  // namespace
