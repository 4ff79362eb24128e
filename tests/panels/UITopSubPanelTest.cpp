/*
 * Checks the bar that shows coins and gems: its texts, its gain effects, its place below a notch,
 * the touches it takes and the event listeners it holds. Data reaches the bar in two ways, read
 * from the user on opening and afterwards through EventMgr, so several tests change a value and
 * then look at the text. Window shape is shared state in the panel scaler: SetUp picks a shape
 * without a notch, tests change it, and TearDown puts another size back for whatever runs next.
 */
#include "MainScreenTestSupport.h"
#include "engine/ui/UiAnimator.h"
#include "numbers/UnitConversion.h"
#include "panels/UITopSubPanel.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Defined before the four paths below because they append to it, and constants in one source file
// are initialised in the order they are written.
const std::string kTopSubPanelPath = "UITopSubPanel";
const std::string kCoin = kTopSubPanelPath + "/Offset/CoinBar/TotalCoin";
const std::string kGem = kTopSubPanelPath + "/Offset/GemBar/TotalGem";
const std::string kCoinFx = kTopSubPanelPath + "/Offset/Fx_money2_1";
const std::string kGemFx = kTopSubPanelPath + "/Offset/Fx_diamond_1";

class TopBar : public MainScreenTest {
protected:
    // The base class sets up first, then the HUD panels are registered, which has to happen before
    // OpenBar asks for one by path.
    void SetUp() override {
        MainScreenTest::SetUp();
        RegisterHudPanels(panels());
        panels().Scaler().SetWindowSize(1080.0f, 1920.0f);
    }
    void TearDown() override {
        MainScreenTest::TearDown();
        panels().Scaler().SetWindowSize(1536.0f, 2726.0f);
    }
    static UITopSubPanel* OpenBar() { return panels().Open<UITopSubPanel>(kTopSubPanelPath, UILevel::PopUI); }
    // The path must lead to a node that carries a UiAnimator, as the pointer is used unchecked.
    static float Elapsed(const std::string& path) { return Node(path)->GetComponent<UiAnimator>()->Elapsed(); }
};

TEST_F(TopBar, CoinsShowInShortFormAndFollowEveryChange) {
    // Set before the bar opens, so the first texts come from reading the user and not from an
    // event.
    user().SetTotalCoin(BigDecimal("1234567"));
    user().SetGem(37);
    ASSERT_NE(OpenBar(), nullptr);
    EXPECT_EQ(TextOf(kCoin), "1.23m");
    EXPECT_EQ(TextOf(kGem), "37");
    EXPECT_TRUE(Visible(kTopSubPanelPath + "/Offset/GemBar/BtnShop"));

    struct Case {
        const char* coins;
        const char* shown;
    };
    // Digits are cut, not rounded: 12345678901234 is 12.345 trillion and shows as 12.34t, and
    // 999.99 shows as 999. Amounts under a thousand lose their fraction, while from 1000 on there
    // are two decimals and a suffix.
    for (const Case& c : {Case{"0", "0"}, Case{"999.99", "999"}, Case{"1000", "1.00k"}, Case{"987654321", "987.65m"},
                          Case{"12345678901234", "12.34t"}}) {
        SCOPED_TRACE(c.coins);
        user().SetTotalCoin(BigDecimal(c.coins));
        EventMgr::Notify(EventUtil::onCoinChanged);
        EXPECT_EQ(TextOf(kCoin), c.shown);
    }
    user().SetGem(5);  // the setter tells the bar
    EXPECT_EQ(TextOf(kGem), "5");
}

TEST_F(TopBar, MoneyEffectsRestartOnEveryGainAndOnlyForCoinsAndDiamonds) {
    OpenBar();
    EXPECT_FALSE(Visible(kCoinFx));
    EXPECT_FALSE(Visible(kGemFx));

    // The arguments are the kind of money and the amount: 2 plays the diamond effect and writes
    // the amount, 1 plays the coin effect.
    EventMgr::Notify(EventUtil::onShowMoneyVFX, 2, 20);
    EXPECT_TRUE(Visible(kGemFx));
    EXPECT_FALSE(Visible(kCoinFx));
    EXPECT_EQ(TextOf(kGemFx + "/AddGem"), "+20");
    Play(0.3f);
    EXPECT_GT(Elapsed(kGemFx), 0.2f);
    EventMgr::Notify(EventUtil::onShowMoneyVFX, 2, 5);
    EXPECT_FLOAT_EQ(Elapsed(kGemFx), 0.0f);  // played again from the start
    EXPECT_EQ(TextOf(kGemFx + "/AddGem"), "+5");

    EventMgr::Notify(EventUtil::onShowMoneyVFX, 1, 0);
    EXPECT_TRUE(Visible(kCoinFx));
    EXPECT_EQ(TextOf(kGemFx + "/AddGem"), "+5");

    // Any other type does nothing.
    Play(0.3f);
    // Taken after some play so that it is above zero; a wrong restart by the two events below
    // would set it back to 0 and show.
    const float coinAt = Elapsed(kCoinFx);
    EventMgr::Notify(EventUtil::onShowMoneyVFX, 3, 99);
    EventMgr::Notify(EventUtil::onShowMoneyVFX, 0, 99);
    EXPECT_FLOAT_EQ(Elapsed(kCoinFx), coinAt);
    EXPECT_EQ(TextOf(kGemFx + "/AddGem"), "+5");
}

TEST_F(TopBar, ANotchMovesTheContentDownAndShowsTheStrip) {
    struct Case {
        float width, height;
        bool notch;
    };
    for (const Case& c : {Case{1080.0f, 1920.0f, false}, Case{1536.0f, 2726.0f, false}, Case{1080.0f, 2340.0f, true}}) {
        SCOPED_TRACE(c.height);
        panels().Scaler().SetWindowSize(c.width, c.height);
        OpenBar();
        EXPECT_FLOAT_EQ(Node(kTopSubPanelPath + "/Offset")->LocalPosition().y, c.notch ? 150.0f : 0.0f);
        EXPECT_EQ(Visible(kTopSubPanelPath + "/TopBg"), c.notch);
        // Other panels use the area from y = 400 down; the bar stays above it.
        const UiRect coin = Node(kTopSubPanelPath + "/Offset/CoinBar")->Rect();
        // The plate keeps its own margin of 30, and the notch adds the 150 by which Offset moves:
        // 30 + 150 = 180.
        EXPECT_NEAR(coin.y, c.notch ? 180.0f : 30.0f, 0.5f);  // lower on the screen below a notch
        EXPECT_LT(coin.y + coin.height, 400.0f);
        if (c.notch) {
            // The canvas sits centred on the taller screen: the band starts at the screen's top
            // edge and ends where the bar's own top margin ends.
            const UiRect band = Node(kTopSubPanelPath + "/TopBg")->Rect();
            EXPECT_NEAR(panels().Scaler().ReferenceToWindow({0.0f, band.y}).y, 0.0f, 0.5f);
            EXPECT_NEAR(band.y + band.height, 180.0f, 0.5f);
        }
        // Closed and updated after each size, so every case starts from a newly opened bar; the
        // next test covers a resize while it stays open.
        panels().Close(kTopSubPanelPath);
        panels().Update();
    }
}

TEST_F(TopBar, TheNotchFollowsTheWindowWhenItIsResized) {
    OpenBar();
    EXPECT_FALSE(Visible(kTopSubPanelPath + "/TopBg"));
    panels().Scaler().SetWindowSize(1080.0f, 2340.0f);
    panels().Update();
    EXPECT_TRUE(Visible(kTopSubPanelPath + "/TopBg"));
    EXPECT_FLOAT_EQ(Node(kTopSubPanelPath + "/Offset")->LocalPosition().y, 150.0f);
    panels().Scaler().SetWindowSize(1080.0f, 1920.0f);
    panels().Update();
    EXPECT_FALSE(Visible(kTopSubPanelPath + "/TopBg"));
    EXPECT_FLOAT_EQ(Node(kTopSubPanelPath + "/Offset")->LocalPosition().y, 0.0f);
}

TEST_F(TopBar, ThePlatesTakeTheirTouchesSoTheShopBelowNeverGetsThem) {
    struct Case {
        float x, y;
        const char* taker;  // "none": the touch goes on to the shop
    };
    for (const bool notch : {false, true}) {
        SCOPED_TRACE(notch ? "notch" : "no notch");
        panels().Scaler().SetWindowSize(1080.0f, notch ? 2340.0f : 1920.0f);
        OpenBar();
        // The points are given for the layout without a notch and move down with the content. They
        // are canvas units, not window pixels: x = 1290 would lie outside a window 1080 wide.
        const float down = notch ? 150.0f : 0.0f;
        // The point 45, 25 is above the plate's top edge at 30, so only the icon can take it. The
        // two points without a taker lie between the plates and below the coin plate.
        for (const Case& c : {Case{370.0f, 105.0f, "Offset/CoinBar"}, Case{560.0f, 170.0f, "Offset/CoinBar"},
                              Case{45.0f, 25.0f, "Offset/CoinBar/Icon"}, Case{1000.0f, 105.0f, "Offset/GemBar"},
                              Case{790.0f, 105.0f, "Offset/GemBar/Icon"}, Case{1290.0f, 105.0f, "Offset/GemBar/BtnShop"},
                              Case{740.0f, 105.0f, "none"}, Case{370.0f, 195.0f, "none"}}) {
            SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
            const UiTouchResult touch = panels().Input().Tap({c.x, c.y + down});
            // Wrapping one side in std::string compares the text; two bare literals would compare
            // addresses.
            EXPECT_EQ(touch.hitPath, c.taker == std::string("none") ? "none" : kTopSubPanelPath + "/" + c.taker);
            EXPECT_EQ(touch.taken, c.taker != std::string("none"));
        }
        panels().Close(kTopSubPanelPath);
        panels().Update();
    }
}

TEST_F(TopBar, ClosingRemovesItsTwoListeners) {
    // Counts are compared with a baseline because others may listen to the same events.
    const std::size_t coinBefore = EventMgr::HandlerCount(EventUtil::onCoinChanged);
    const std::size_t vfxBefore = EventMgr::HandlerCount(EventUtil::onShowMoneyVFX);
    OpenBar();
    EXPECT_EQ(EventMgr::HandlerCount(EventUtil::onCoinChanged), coinBefore + 1);
    EXPECT_EQ(EventMgr::HandlerCount(EventUtil::onShowMoneyVFX), vfxBefore + 1);
    panels().Close(kTopSubPanelPath);
    // Read with no Update after Close, so the listeners must be gone as soon as Close returns.
    EXPECT_EQ(EventMgr::HandlerCount(EventUtil::onCoinChanged), coinBefore);
    EXPECT_EQ(EventMgr::HandlerCount(EventUtil::onShowMoneyVFX), vfxBefore);
}

}  // namespace
