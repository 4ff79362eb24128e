/*
 * Checks the room upgrade panel: what a step of price, machines or speed costs, when it may be
 * bought, and what the purchase changes. The tests write room levels and coins straight into the
 * user data, open the panel and then act on its buttons, reading results back from the user data,
 * the widgets and the events. The static cost functions supply the expected amounts, after the
 * first test has compared them with the tables and the formula. Holding the price button depends
 * on time, so those tests alternate pointer calls with simulated frames.
 */
#include "RoomPanelTestSupport.h"
#include "config/MainCarrierTemplate.h"
#include "config/MainPriceTemplate.h"
#include "config/MainSpeedTemplate.h"
#include "numbers/FloatText.h"
#include "numbers/UnitConversion.h"
#include "panels/UIGrowUpInfoPanel.h"
#include "panels/UIGrowUpPanel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const std::string kPrice = "UIGrowUpPanel/Bottom/Div/Price_BtnUp";
const std::string kCarrier = "UIGrowUpPanel/Bottom/Div (1)/Carrier_BtnUp";
const std::string kSpeed = "UIGrowUpPanel/Bottom/Div (2)/Speed_BtnUp";
const std::string kPriceCost = kPrice + "/Price_TextNeedCoin";

class GrowUp : public RoomPanelTest {
protected:
    static UIGrowUpPanel* Open(const std::string& room) {
        return panels().Open<UIGrowUpPanel>(UIGrowUpPanel::kName, UILevel::Common,
                                            std::make_shared<UIGrowUpPanelData>(room));
    }
    static UIGrowUpPanel* Panel() { return panels().Get<UIGrowUpPanel>(UIGrowUpPanel::kName); }
    // Leaves the button down, so the hold timer runs during the following `Frames` until a
    // `PointerUp` is sent, the top level is reached or the panel closes.
    static void Press(const std::string& path) { Node(path)->GetComponent<UiButton>()->PointerDown(); }
    // A release over the button clicks it, as the input does.
    static void Release(const std::string& path) {
        // Tests that end a long hold send a bare `PointerUp` instead, since the click here would
        // buy one more step and upset their level counts.
        auto* button = Node(path)->GetComponent<UiButton>();
        button->PointerUp();
        button->Click();
    }
};

TEST_F(GrowUp, StepCostsFollowTheTablesThenTheExponentialRule) {
    // Price rows are found at 1000 + level, so level 100 is row 1100, and machine rows likewise
    // (level 2 is row 1002). Speed rows use the level itself. The argument of the getter is the
    // room number.
    const float row100 = MainPriceTemplate::Tem(1100)->PriceGodlen(1);
    EXPECT_EQ(UIGrowUpPanel::PriceStepCost("1", 100), FloatText::Fixed(row100));
    // Level 101 leaves the table: 20 × e^(0.014 × 101) = 20 × e^1.414.
    const float expected = static_cast<float>(20.0 * std::exp(static_cast<double>(0.014f * 101.0f)));
    // The texts must match exactly, so the expected value repeats the same rounding: a float
    // product, the exponential in double, then back to float.
    EXPECT_EQ(UIGrowUpPanel::PriceStepCost("1", 101), FloatText::Fixed(expected));
    EXPECT_NEAR(std::stod(UIGrowUpPanel::PriceStepCost("1", 101)), 82.25, 0.01);
    EXPECT_EQ(UIGrowUpPanel::CarrierStepCost("3", 2), FloatText::Fixed(MainCarrierTemplate::Tem(1002)->CarrierNumGodlen(3)));
    EXPECT_EQ(UIGrowUpPanel::SpeedStepCost("4", 7), FloatText::Fixed(MainSpeedTemplate::Tem(7)->SpeedGodlen(4)));
    // Rooms run from 1 to 5. "11" makes sure that a leading 1 is not taken for room 1. A cost of
    // "0" therefore means that there is no such step, as the loops below require real steps to
    // cost more than zero.
    for (const char* bad : {"0", "6", "x", "", "11"}) {
        EXPECT_EQ(UIGrowUpPanel::PriceStepCost(bad, 5), "0") << bad;
        EXPECT_EQ(UIGrowUpPanel::CarrierStepCost(bad, 1), "0") << bad;
        EXPECT_EQ(UIGrowUpPanel::SpeedStepCost(bad, 1), "0") << bad;
    }
    // Every reachable cost is a positive plain decimal: no exponent, ever.
    for (int room = 1; room <= 5; ++room) {
        const std::string id = std::to_string(room);
        // A cost belongs to the step from `lv` to `lv + 1`, so the last one is at the maximum
        // minus 1. By the room 1 rule, level 2499 costs about 20 × e^34.986, or 3.1 × 10^16, a
        // size at which common float printing changes to an exponent.
        for (int lv = 1; lv < UIGrowUpPanel::kPriceLevelMax; ++lv) {
            const std::string cost = UIGrowUpPanel::PriceStepCost(id, lv);
            ASSERT_TRUE(BigDecimal::IsWellFormed(cost)) << id << " " << lv << " " << cost;
            ASSERT_TRUE(BigDecimal(cost) > BigDecimal::Zero()) << id << " " << lv;
        }
        for (int c = 1; c < UIGrowUpPanel::CarrierLevelMax(id); ++c) {
            ASSERT_TRUE(BigDecimal(UIGrowUpPanel::CarrierStepCost(id, c)) > BigDecimal::Zero()) << id << " " << c;
        }
        for (int s = 1; s < UIGrowUpPanel::SpeedLevelMax(); ++s) {
            ASSERT_TRUE(BigDecimal(UIGrowUpPanel::SpeedStepCost(id, s)) > BigDecimal::Zero()) << id << " " << s;
        }
    }
}

TEST_F(GrowUp, PriceStepChargesTheShownCostAndRaisesRoomChange) {
    SetRoom(1, 40);
    const std::string cost = UIGrowUpPanel::PriceStepCost("1", 40);
    int changes = 0;
    // Starts as true, so that the false expected later can only come from the event.
    bool layout = true;
    // The handler holds references to locals of this test, so it has to be unregistered before
    // they go out of scope; `this` is the key for both calls.
    EventMgr::Register<bool>(EventUtil::onRoomChange, this, [&](bool l) { ++changes, layout = l; });

    SetCoins("1");
    Open("1");
    EXPECT_EQ(SpriteOf(kPrice), "btn_huise");
    // The cost stays readable when it can't be paid; only the button turns grey.
    EXPECT_EQ(TextOf(kPriceCost), UnitConversion::StringDisplay(cost));
    Click(kPrice);
    EXPECT_EQ(user().RoomDatas()[0].main_price_lv, 40);
    EXPECT_EQ(Coins(), "1");
    EXPECT_EQ(changes, 0);

    SetCoins("100000");
    // Another room is made current first, to show that buying a step in room 1 makes room 1
    // current.
    user().SetCurRoomId(2);
    Open("1");
    EXPECT_EQ(SpriteOf(kPrice), "btn_lvse");
    Click(kPrice);
    EXPECT_EQ(user().RoomDatas()[0].main_price_lv, 41);
    EXPECT_EQ(BigDecimal(Coins()).GetValue(), (BigDecimal("100000") - BigDecimal(cost)).GetValue());
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(layout);
    EXPECT_EQ(user().CurRoomId(), 1);
    // One request after two clicks: the refused one asked for nothing.
    EXPECT_EQ(redDotRequests, 1);
    EXPECT_EQ(TextOf("UIGrowUpPanel/Top/TextLv"), "LV.41");
    EXPECT_EQ(TextOf("UIGrowUpPanel/Top/TextLvMax"), "LV.50");
    // The bar measures progress between two appearance stages, here 25 and 50: (41 − 25) / 25 = 16
    // / 25.
    EXPECT_NEAR(FillOf("UIGrowUpPanel/Top/SliderBg/LevelSlider"), 16.0f / 25.0f, 1e-5f);
    EventMgr::Unregister<bool>(EventUtil::onRoomChange, this);
}

TEST_F(GrowUp, MachineStepWaitsForItsPriceLevel) {
    SetRoom(2, 10, 2);  // the third machine needs price level 50
    // Far more than the step costs, so a grey button can only be due to the price level.
    SetCoins("1000000000");
    int layoutChanges = 0;
    EventMgr::Register<bool>(EventUtil::onRoomChange, this, [&](bool l) { layoutChanges += l ? 1 : 0; });
    Open("2");
    EXPECT_EQ(TextOf("UIGrowUpPanel/Bottom/Div (1)/Carrier_TextDes"), "Upgrade to Lv.10/50 to expand space");
    EXPECT_EQ(SpriteOf(kCarrier), "btn_huise");
    Click(kCarrier);
    EXPECT_EQ(user().RoomDatas()[1].main_carrierNum_lv, 2);

    SetRoom(2, 50, 2);
    Open("2");
    EXPECT_EQ(TextOf("UIGrowUpPanel/Bottom/Div (1)/Carrier_TextDes"), "Expand capacity to serve more customers");
    EXPECT_EQ(SpriteOf(kCarrier), "btn_lvse");
    Click(kCarrier);
    EXPECT_EQ(user().RoomDatas()[1].main_carrierNum_lv, 3);
    // A new machine reports true, unlike a price step, which reports false.
    EXPECT_EQ(layoutChanges, 1);
    EXPECT_EQ(user().CurRoomId(), 2);

    // Speed raises no event: service times are read afresh.
    Click(kSpeed);
    EXPECT_EQ(user().RoomDatas()[1].main_speed_lv, 2);
    EXPECT_EQ(layoutChanges, 1);
    EventMgr::Unregister<bool>(EventUtil::onRoomChange, this);
}

TEST_F(GrowUp, FullTracksHideTheirButtons) {
    struct Case {
        int room, price, carrier, speed;
        bool priceShown, carrierShown, speedShown;
    };
    // The rows come in pairs, just below a maximum and at it. The machine maximum depends on the
    // room: 6 in room 1 and 9 in room 2.
    const Case cases[] = {
        {1, 2499, 5, 29, true, true, true},
        {1, 2500, 6, 30, false, false, false},
        {2, 100, 8, 1, true, true, true},
        {2, 100, 9, 1, true, false, true},
    };
    // With this many coins a missing button can't be explained by the cost.
    SetCoins("1" + std::string(40, '0'));
    for (const Case& c : cases) {
        SetRoom(c.room, c.price, c.carrier, c.speed);
        Open(std::to_string(c.room));
        EXPECT_EQ(Visible(kPrice), c.priceShown) << c.room << " " << c.price;
        EXPECT_EQ(Visible(kCarrier), c.carrierShown) << c.room << " " << c.carrier;
        EXPECT_EQ(Visible(kSpeed), c.speedShown) << c.room << " " << c.speed;
        EXPECT_EQ(Visible("UIGrowUpPanel/Bottom/Div (1)/MaxMark"), !c.carrierShown);
        // At level 2500 no further stage exists, so there is no target level to show.
        EXPECT_EQ(TextOf("UIGrowUpPanel/Top/TextLvMax").empty(), c.price >= 2500);
        if (c.price >= 2500) {
            EXPECT_FLOAT_EQ(Node("UIGrowUpPanel/Top/SliderBg/LevelSlider")->GetComponent<UiImage>()->FillAmount(), 1.0f)
                << "the top look's bar is full";
        }
    }
    // No path buys past a maximum, not even a direct click on the hidden buttons.
    SetRoom(1, 2500, 6, 30);
    Open("1");
    for (const auto& path : {kPrice, kCarrier, kSpeed}) Node(path)->GetComponent<UiButton>()->Click();
    // Comparing the whole record catches a change in any of the three tracks.
    EXPECT_EQ(user().RoomDatas()[0], (RoomData{"1", 2500, 6, 30}));
}

TEST_F(GrowUp, CardDiscountHalvesEveryCostShownAndCharged) {
    GiveCard(1001, 10);  // room 1 upgrade costs −50 %
    // The expected costs below are multiplied by 0.5, so the test stops here if the card doesn't
    // give that value.
    ASSERT_FLOAT_EQ(cards().GetCardBuffValue(CardBuff::buff3, 1), 0.5f);
    SetRoom(1, 120);
    const float full = static_cast<float>(20.0 * std::exp(static_cast<double>(0.014f * 120.0f)));
    const std::string cost = UIGrowUpPanel::PriceStepCost("1", 120);
    // The discount is part of the step cost itself, so display and charge agree. At level 120 the
    // full cost is 20 × e^1.68, about 107.31; half of it is 53.66, which leaves about 946.34 of
    // the 1000 coins.
    EXPECT_EQ(cost, FloatText::Fixed(full * 0.5f));
    EXPECT_EQ(UIGrowUpPanel::SpeedStepCost("1", 1), FloatText::Fixed(MainSpeedTemplate::Tem(1)->SpeedGodlen(1) * 0.5f));
    SetCoins("1000");
    Open("1");
    EXPECT_EQ(TextOf(kPriceCost), UnitConversion::StringDisplay(cost));
    Click(kPrice);
    EXPECT_EQ(Coins(), (BigDecimal("1000") - BigDecimal(cost)).GetValue());
}

TEST_F(GrowUp, HoldingThePriceButtonRepeatsFasterUntilReleased) {
    SetRoom(1, 1);
    SetCoins("1" + std::string(30, '0'));
    Open("1");
    // A short press is one normal tap.
    Press(kPrice);
    // Shorter than the 0.5 s threshold, so no repeat fires and the one level gained comes from the
    // click on release.
    Frames(0.3f);
    Release(kPrice);
    EXPECT_EQ(user().RoomDatas()[0].main_price_lv, 2);

    Press(kPrice);
    Frames(0.45f);
    EXPECT_EQ(user().RoomDatas()[0].main_price_lv, 2);
    Frames(0.1f);  // past the 0.5 s threshold: the first repeat
    EXPECT_TRUE(Panel()->IsPressOn);
    EXPECT_EQ(user().RoomDatas()[0].main_price_lv, 3);
    Frames(0.41f);  // delays 0.2 and 0.2
    // The hold has now lasted 0.96 s. Repeats at about 0.5, 0.7 and 0.9 s add three levels to
    // level 2.
    EXPECT_EQ(user().RoomDatas()[0].main_price_lv, 5);
    Frames(3.0f);
    // The delay shrinks to a floor of about 0.01 s; the small excess allows for float rounding.
    EXPECT_LE(Panel()->IntervalTime, 0.0101f);
    const int held = user().RoomDatas()[0].main_price_lv;
    EXPECT_GT(held, 50);
    Node(kPrice)->GetComponent<UiButton>()->PointerUp();
    Frames(1.0f);
    EXPECT_EQ(user().RoomDatas()[0].main_price_lv, held);

    // A new hold starts slow again.
    Press(kPrice);
    Frames(0.52f);
    // The short delay reached by the previous hold must not carry over.
    EXPECT_FLOAT_EQ(Panel()->IntervalTime, 0.2f);
    Node(kPrice)->GetComponent<UiButton>()->PointerUp();
}

TEST_F(GrowUp, RepeatBuysOneStepPerFrameAtMostAndOutlastsTheCoins) {
    SetRoom(1, 1);
    SetCoins("1" + std::string(30, '0'));
    Open("1");
    Press(kPrice);
    // 300 frames: 0.5 s to start, about 2.1 s of shrinking delays, then every frame.
    Frames(5.0f);
    // The shortest delay, 0.01 s, is less than a frame of 1/60 s, so the frame count is what
    // limits the purchases.
    EXPECT_LE(user().RoomDatas()[0].main_price_lv, 1 + 300);
    EXPECT_GT(user().RoomDatas()[0].main_price_lv, 120);
    Node(kPrice)->GetComponent<UiButton>()->PointerUp();

    // Coins for two more steps only: the hold keeps trying, one refused step per frame.
    const int level = user().RoomDatas()[0].main_price_lv;
    // The second step costs a different amount from the first, so both are priced separately.
    // Their exact sum lets the two purchases bring the coins down to zero.
    const BigDecimal two = BigDecimal(UIGrowUpPanel::PriceStepCost("1", level)) +
                           BigDecimal(UIGrowUpPanel::PriceStepCost("1", level + 1));
    SetCoins(two.GetValue());
    Press(kPrice);
    Frames(3.0f);
    // Running out of coins doesn't end the hold, whereas reaching the top level does.
    EXPECT_TRUE(Panel()->IsPressOn);
    EXPECT_EQ(user().RoomDatas()[0].main_price_lv, level + 2);
    EXPECT_EQ(BigDecimal(Coins()) > BigDecimal::Zero(), false);
    EXPECT_EQ(SpriteOf(kPrice), "btn_huise");
    Node(kPrice)->GetComponent<UiButton>()->PointerUp();
}

TEST_F(GrowUp, RepeatStopsAtTheTopLevelAndWhenThePanelCloses) {
    SetRoom(1, 2497);
    SetCoins("1" + std::string(30, '0'));
    Open("1");
    Press(kPrice);
    Frames(2.0f);
    // Three repeats, at about 0.5, 0.7 and 0.9 s, lead from 2497 to 2500, well within the 2 s.
    EXPECT_EQ(user().RoomDatas()[0].main_price_lv, 2500);
    // No `PointerUp` was sent: the panel ends the hold by itself at the top level.
    EXPECT_FALSE(Panel()->IsPressOn);
    EXPECT_FALSE(Visible(kPrice));

    SetRoom(1, 10);
    Open("1");
    Press(kPrice);
    Frames(0.6f);
    ASSERT_TRUE(Panel()->IsPressOn);
    // Read after the hold began, because the repeat at 0.5 s has already bought a step.
    const int level = user().RoomDatas()[0].main_price_lv;
    panels().Close(UIGrowUpPanel::kName);
    Frames(1.0f);  // the pending repeat finds the panel gone
    EXPECT_EQ(user().RoomDatas()[0].main_price_lv, level);
}

TEST_F(GrowUp, PagingStaysWithinBuiltRoomsAndMovesTheDot) {
    SetRoom(3, 1);
    Open("1");
    Click("UIGrowUpPanel/Change/BtnLast");
    // Paging back from the first room stays there and doesn't wrap round to the last.
    EXPECT_EQ(Panel()->CurRoomId(), "1");
    for (int dot = 1; dot <= 5; ++dot) EXPECT_EQ(Visible("UIGrowUpPanel/Change/Dots/Dot" + std::to_string(dot)), dot <= 3);
    EXPECT_TRUE(Visible("UIGrowUpPanel/Change/Dots/Dot1/On"));
    Click("UIGrowUpPanel/Change/BtnNext");
    Click("UIGrowUpPanel/Change/BtnNext");
    EXPECT_EQ(Panel()->CurRoomId(), "3");
    EXPECT_EQ(TextOf("UIGrowUpPanel/Change/TextName"), "Grooming Area");
    Click("UIGrowUpPanel/Change/BtnNext");
    EXPECT_EQ(Panel()->CurRoomId(), "3");
    EXPECT_TRUE(Visible("UIGrowUpPanel/Change/Dots/Dot3/On"));
    EXPECT_FALSE(Visible("UIGrowUpPanel/Change/Dots/Dot1/On"));
    // Paging changes the room inside the one open panel and stacks no further panels.
    EXPECT_EQ(panels().Panels().size(), 1u);
}

TEST_F(GrowUp, AnUnbuiltRoomIdShowsRoomOneInsteadOfFailing) {
    // "5" is a room number that has costs, but the room isn't built here, so checking the range
    // alone would not be enough.
    for (const char* bad : {"5", "0", "abc", ""}) {
        Open(bad);
        EXPECT_EQ(Panel()->CurRoomId(), "1") << bad;
        EXPECT_EQ(TextOf("UIGrowUpPanel/Top/TextTopName"), "Reception Area");
    }
    panels().Open(UIGrowUpPanel::kName);  // no record at all
    EXPECT_EQ(Panel()->CurRoomId(), "1");
}

TEST_F(GrowUp, InfoPanelListsTheAppearanceStagesOfTheShownRoom) {
    Open("2");
    Click("UIGrowUpPanel/Top/BtnInfo");
    ASSERT_TRUE(panels().IsOpen(UIGrowUpInfoPanel::kName));
    EXPECT_EQ(TextOf("UIGrowUpInfoPanel/Offset/Content/Item1/TextLv"), "Lv.1");
    EXPECT_EQ(TextOf("UIGrowUpInfoPanel/Offset/Content/Item2/TextLv"), "Lv.25");
    EXPECT_EQ(TextOf("UIGrowUpInfoPanel/Offset/Content/Item20/TextLv"), "Lv.2500");
    // The sixth item is the stage of level 150; the icon must be the one for room 2, the room
    // shown when the button was clicked.
    EXPECT_EQ(SpriteOf("UIGrowUpInfoPanel/Offset/Content/Item6/IconBg/Icon"),
              user().GetRoomIcon_CarrierLevelTemplate(150, 2));
    Click("UIGrowUpInfoPanel/Offset/BtnClose");
    EXPECT_FALSE(panels().IsOpen(UIGrowUpInfoPanel::kName));
    // The info panel lies over the upgrade panel, and closing it leaves that one open.
    EXPECT_TRUE(panels().IsOpen(UIGrowUpPanel::kName));
}

}  // namespace

namespace {

TEST_F(GrowUp, TextsFollowALanguageSwitchWhileOpen) {
    Open("1");
    Localization::SwitchLanguage(Localization::kChineseCode);
    // Lets a frame pass without opening the panel again, so the new texts must come from the
    // panel's own refresh, including those built around a room name or a number.
    Frames(0.02f);
    EXPECT_EQ(TextOf("UIGrowUpPanel/Top/TextTopName"), "前台区");
    EXPECT_EQ(TextOf("UIGrowUpPanel/Bottom/Div/Price_TextDes"), "提高前台区的价格");
    EXPECT_EQ(TextOf("UIGrowUpPanel/Top/TextInfo2"), "容量：1");
    EXPECT_EQ(TextOf(kPrice + "/Text"), "升级");
}

}  // namespace
