/*
 * Drives the shop centre's three tabs, for building rooms, buying promotions and reading
 * statistics, by clicking nodes and then comparing texts, sprites and visibility with the user
 * data. Coins, rooms and promotion state are mostly set before the panel opens, and a case that
 * needs other values closes and reopens it or runs frames. Purchases are tried just below the
 * price and exactly at it, so both the refusal and the exact charge are covered.
 */
#include "RoomPanelTestSupport.h"
#include "numbers/FloatText.h"
#include "numbers/UnitConversion.h"
#include "panels/UIGameCenterPanel.h"
#include "panels/UILeafletSubPanel.h"
#include "engine/ui/UiToggle.h"

#include <gtest/gtest.h>

namespace {

const std::string kList = "UIGameCenterPanel/ToggleGroup/Contents/Content1/List/";
const std::string kLeaflet = "UIGameCenterPanel/ToggleGroup/Contents/Content2";
const std::string kStats = "UIGameCenterPanel/ToggleGroup/Contents/Content3";

// The first row's node has no number and the later ones count from 1, so room 3 is "Div (2)".
std::string Row(int room) { return kList + (room == 1 ? std::string("Div") : "Div (" + std::to_string(room - 1) + ")"); }

// Helpers that reach the toggles and the promotion tab by path. Except for Open, they need the
// panel to be open already, because the nodes they look up are used without a check.
class GameCenter : public RoomPanelTest {
protected:
    static void Open() { panels().Open(UIGameCenterPanel::kName, UILevel::Common, std::make_shared<UIGameCenterPanelData>()); }
    static void Tab(int i) { Node("UIGameCenterPanel/ToggleGroup/Toggle" + std::to_string(i))->GetComponent<UiToggle>()->Click(); }
    static void Option(int i) {
        Node(kLeaflet + "/Center/ToggleGroup/Toggle" + std::to_string(i))->GetComponent<UiToggle>()->Click();
    }
    static UILeafletSubPanel* Leaflet() { return Node(kLeaflet)->GetComponent<UILeafletSubPanel>(); }
};

TEST_F(GameCenter, BuildingTabBuildsOnlyTheNextRoomForItsPrice) {
    // One coin short of the 5000 that room 3 costs: the button is grey, and clicking it neither
    // adds a room nor closes the panel.
    SetCoins("4999");
    Open();
    EXPECT_TRUE(Visible(Row(1) + "/BtnUpMax"));
    EXPECT_TRUE(Visible(Row(2) + "/BtnUpMax"));
    EXPECT_FALSE(Visible(Row(2) + "/BtnUp"));
    EXPECT_TRUE(Visible(Row(3) + "/BtnUp"));
    EXPECT_EQ(TextOf(Row(3) + "/TextName"), "Grooming Area");
    EXPECT_EQ(TextOf(Row(3) + "/BtnUp/TextNeedCoin"), "5.00k");
    EXPECT_EQ(SpriteOf(Row(3) + "/BtnUp"), "btn_huise");
    Click(Row(3) + "/BtnUp");
    EXPECT_EQ(user().RoomDatas().size(), 2u);
    EXPECT_TRUE(panels().IsOpen(UIGameCenterPanel::kName));
    panels().Close(UIGameCenterPanel::kName);

    // The spa is not next, whatever the coins.
    SetCoins("1" + std::string(20, '0'));
    Open();
    EXPECT_EQ(SpriteOf(Row(5) + "/BtnUp"), "btn_huise");
    Click(Row(5) + "/BtnUp");
    EXPECT_EQ(user().RoomDatas().size(), 2u);
    panels().Close(UIGameCenterPanel::kName);

    int layoutChanges = 0;
    // Counts only notifications that carry true. The lambda holds a reference to a local variable,
    // so the listener has to be removed before this function returns.
    EventMgr::Register<bool>(EventUtil::onRoomChange, this, [&](bool l) { layoutChanges += l ? 1 : 0; });
    SetCoins("5000");
    Open();
    EXPECT_EQ(SpriteOf(Row(3) + "/BtnUp"), "btn_lvse");
    Click(Row(3) + "/BtnUp");
    // The balance equals the price, so the purchase leaves exactly 0. The new room also becomes
    // the current one, and a successful build closes the panel.
    EXPECT_EQ(Coins(), "0");
    ASSERT_EQ(user().RoomDatas().size(), 3u);
    EXPECT_EQ(user().RoomDatas()[2], (RoomData{"3", 1, 1, 1}));
    EXPECT_EQ(user().CurRoomId(), 3);
    EXPECT_EQ(layoutChanges, 1);
    EXPECT_EQ(redDotRequests, 1);
    EXPECT_FALSE(panels().IsOpen(UIGameCenterPanel::kName));
    EventMgr::Unregister<bool>(EventUtil::onRoomChange, this);

    // With five rooms built there is nothing left to buy, so each row swaps its price button for
    // the max one.
    SetRoom(5, 1);
    Open();
    for (int room = 1; room <= 5; ++room) {
        EXPECT_TRUE(Visible(Row(room) + "/BtnUpMax")) << room;
        EXPECT_FALSE(Visible(Row(room) + "/BtnUp")) << room;
    }
}

TEST_F(GameCenter, TabsShowOneContentAtATime) {
    Open();
    EXPECT_TRUE(Visible("UIGameCenterPanel/ToggleGroup/Contents/Content1"));
    EXPECT_FALSE(Visible(kLeaflet));
    Tab(2);
    EXPECT_TRUE(Visible(kLeaflet));
    EXPECT_FALSE(Visible("UIGameCenterPanel/ToggleGroup/Contents/Content1"));
    Tab(3);
    EXPECT_TRUE(Visible(kStats));
    EXPECT_FALSE(Visible(kLeaflet));
}

TEST_F(GameCenter, FlyerCostsFiftySecondsOfIncomeShownAsCharged) {
    SetRoom(2, 30, 3);
    // Fifty seconds of income, shop earnings included, narrowed to float before formatting. The
    // label and the charge below are both derived from this same fixed text, so a rounding
    // difference between what is shown and what is taken would fail.
    const float price = static_cast<float>(50 * cards().GetIncomeSecWithShopEarn());
    ASSERT_GT(price, 1.0f);
    SetCoins("100000");
    Open();
    Tab(2);
    EXPECT_EQ(Leaflet()->CurDataId(), 1);
    EXPECT_EQ(TextOf(kLeaflet + "/TextTitleName"), "Flyer");
    EXPECT_TRUE(Visible(kLeaflet + "/BtnGet/Money_1"));
    EXPECT_FALSE(Visible(kLeaflet + "/BtnGet/Money_3"));
    EXPECT_EQ(TextOf(kLeaflet + "/BtnGet/TextMoney"), UnitConversion::StringDisplay(FloatText::Fixed(price)));
    EXPECT_EQ(SpriteOf(kLeaflet + "/BtnGet"), "btn_lvse");
    Click(kLeaflet + "/BtnGet");
    EXPECT_EQ(Coins(), (BigDecimal("100000") - BigDecimal(FloatText::Fixed(price))).GetValue());
    EXPECT_EQ(user().VisitorRateId(), 1);
    // Remaining and total time start out equal; 1800 s reads as 00:30:00.
    EXPECT_FLOAT_EQ(user().VisitorBuffTime(), 1800.0f);
    EXPECT_FLOAT_EQ(user().VisitorBuffAllTime(), 1800.0f);
    EXPECT_FALSE(Visible(kLeaflet + "/BtnGet"));
    EXPECT_EQ(TextOf(kLeaflet + "/Info/TextTime"), "00:30:00");
}

TEST_F(GameCenter, RunningPromotionOpensOnItsOptionDrainsAndReturnsTheButton) {
    // A promotion half used up: 7200 of 14400 s gives a fill of 0.5, and the tab opens on option 4
    // instead of the default 1.
    user().SetVisitorRateId(4);
    user().SetVisitorBuffAllTime(14400.0f);
    user().SetVisitorBuffTime(7200.0f);
    Open();
    Tab(2);
    EXPECT_EQ(Leaflet()->CurDataId(), 4);
    EXPECT_EQ(TextOf(kLeaflet + "/TextTitleName"), "Phone");
    EXPECT_FALSE(Visible(kLeaflet + "/BtnGet"));
    EXPECT_FLOAT_EQ(FillOf(kLeaflet + "/Info/SliderBg/Slider"), 0.5f);
    user().SetVisitorBuffTime(3600.0f);  // the shop counts it down
    // Three frames of 1/60 s, enough for the panel to pick up the new time: 3600 of 14400 s is a
    // fill of 0.25.
    Frames(0.05f);
    EXPECT_FLOAT_EQ(FillOf(kLeaflet + "/Info/SliderBg/Slider"), 0.25f);
    EXPECT_EQ(TextOf(kLeaflet + "/Info/TextTime"), "01:00:00");
    // Time and id are both cleared, which is the state without a promotion, and the button
    // returns.
    user().SetVisitorBuffTime(0.0f);
    user().SetVisitorRateId(0);
    Frames(0.05f);
    EXPECT_TRUE(Visible(kLeaflet + "/BtnGet"));
}

TEST_F(GameCenter, OptionsShowTheirGainAndPriceKind) {
    struct Case {
        int option;
        const char* gain;
        const char* minutes;
        const char* money;  // the visible price icon
    };
    // Minutes match the durations used in the other cases: option 3 runs 7200 s, shown as +120,
    // and option 4 runs 14400 s, shown as +240.
    const Case cases[] = {{1, "+19%", "+30", "Money_1"}, {2, "+39%", "+60", "Money_1"},
                          {3, "+59%", "+120", "Money_3"}, {4, "+100%", "+240", "Money_2"}};
    Open();
    Tab(2);
    for (const Case& c : cases) {
        Option(c.option);
        EXPECT_EQ(Leaflet()->CurDataId(), c.option);
        EXPECT_EQ(TextOf(kLeaflet + "/Info/TextValue_info1"), c.gain) << c.option;
        EXPECT_EQ(TextOf(kLeaflet + "/Info/TextValue_info2"), c.minutes) << c.option;
        // Checks all three icons, so a leftover icon from the previous option fails as surely as a
        // missing one.
        for (const char* icon : {"Money_1", "Money_2", "Money_3"}) {
            EXPECT_EQ(Visible(kLeaflet + "/BtnGet/" + icon), std::string(icon) == c.money) << c.option << icon;
        }
    }
}

TEST_F(GameCenter, VideoAndDiamondPromotionsPayOnlyWhenEarned) {
    Open();
    Tab(2);
    Option(3);
    // A video left early pays nothing. The button stays usable, and the second attempt, watched to
    // the end, starts option 3.
    plugin->SetWatchToEnd(false);
    Click(kLeaflet + "/BtnGet");
    DeliverAds();
    panels().Update();
    EXPECT_EQ(user().VisitorRateId(), 0);
    plugin->SetWatchToEnd(true);
    Click(kLeaflet + "/BtnGet");
    DeliverAds();
    panels().Update();
    EXPECT_EQ(user().VisitorRateId(), 3);
    EXPECT_FLOAT_EQ(user().VisitorBuffAllTime(), 7200.0f);
    EXPECT_FALSE(Visible(kLeaflet + "/BtnGet"));

    // Ends the video promotion by hand; while it runs the buy button is hidden and option 4 could
    // not be bought.
    user().SetVisitorRateId(0);
    user().SetVisitorBuffTime(0.0f);
    Frames(0.05f);
    // One diamond below the price of 30, so the click must change neither the promotion nor the
    // balance.
    user().SetGem(29);
    Option(4);
    EXPECT_EQ(SpriteOf(kLeaflet + "/BtnGet"), "btn_huise");
    Click(kLeaflet + "/BtnGet");
    EXPECT_EQ(user().VisitorRateId(), 0);
    EXPECT_EQ(user().Gem(), 29);
    user().SetGem(30);
    // Leaves option 4 and selects it again after the balance has changed, so the purchase follows
    // a fresh selection.
    Option(1);
    Option(4);
    Click(kLeaflet + "/BtnGet");
    EXPECT_EQ(user().VisitorRateId(), 4);
    EXPECT_EQ(user().Gem(), 0);
}

TEST_F(GameCenter, StatisticsMarkTheLeastProfitableBuiltRoom) {
    Open();
    EXPECT_TRUE(Visible(kStats + "/BottomList/Room2") || !Visible(kStats));  // hidden tab
    Tab(3);
    EXPECT_TRUE(Visible(kStats + "/BottomList/Room2"));
    // Room 2 is the only one listed here, and it still gets the Bad mark: being least profitable
    // needs no second room to compare with.
    EXPECT_TRUE(Visible(kStats + "/BottomList/Room2/Bad"));
    EXPECT_FALSE(Visible(kStats + "/BottomList/Room2/Good"));
    for (int r = 3; r <= 5; ++r) EXPECT_FALSE(Visible(kStats + "/BottomList/Room" + std::to_string(r)));
    EXPECT_EQ(TextOf(kStats + "/BottomList/Room2/TextName"), "Cleaning Area");
    EXPECT_EQ(TextOf(kStats + "/BottomList/Room2/List/Row2/Value"), "1");
    panels().Close(UIGameCenterPanel::kName);

    SetRoom(2, 200, 5);  // far more profitable than a fresh room 3
    SetRoom(3, 1);
    Open();
    Tab(3);
    // The mark moves to room 3 once that earns less, so it depends on the comparison and not on
    // the room.
    EXPECT_FALSE(Visible(kStats + "/BottomList/Room2/Bad"));
    EXPECT_TRUE(Visible(kStats + "/BottomList/Room3/Bad"));
    EXPECT_EQ(TextOf(kStats + "/BottomList/Room2/LevelBg/Lv"), "Lv.200");
    EXPECT_EQ(TextOf(kStats + "/TopList/Row4/Value"),
              std::to_string(cards().GetPeopleNumInLinePerMin()) + " people/Minute");
    // The coin sits left of its right-aligned number.
    UiNode* value = Node(kStats + "/TopList/Row1/Value");
    UiNode* coin = Node(kStats + "/TopList/Row1/MoneyIcon");
    // The text is right-aligned, so its left edge is the node's right edge minus the text's own
    // width. The coin's right edge must fall in a narrow band there: for a left edge at 500,
    // between 440 and 501.
    const float textLeft = value->Rect().Right() - value->GetComponent<UiText>()->PreferredWidth();
    EXPECT_LT(coin->Rect().Right(), textLeft + 1.0f);
    EXPECT_GT(coin->Rect().Right(), textLeft - 60.0f);
}

}  // namespace

namespace {

TEST_F(GameCenter, TextsFollowALanguageSwitchWhileOpen) {
    Open();
    Tab(2);
    Localization::SwitchLanguage(Localization::kChineseCode);
    Frames(0.02f);
    EXPECT_EQ(TextOf(kLeaflet + "/TextTitleName"), "传单");
    // Room 3's row is on the building tab, hidden while tab 2 shows, so hidden contents must be
    // translated too.
    EXPECT_EQ(TextOf(Row(3) + "/TextName"), "美容区");
    Tab(3);
    Frames(0.02f);
    EXPECT_EQ(TextOf(kStats + "/TopList/Row4/Value"), std::to_string(cards().GetPeopleNumInLinePerMin()) + "人/分钟");
    EXPECT_EQ(TextOf(kStats + "/BottomList/Room2/TextName"), "清洁区");
}

}  // namespace
