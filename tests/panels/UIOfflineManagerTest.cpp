/*
 * Taps the buy button of the offline-manager panel and reads back what changed in the player's
 * data and on the panel. Each test first sets the gems, and where needed the hire state and level,
 * because the panel works out its price, sprite and texts from them when it opens. A tap then
 * either charges and raises the level or must leave everything as it was.
 */
#include "MainScreenTestSupport.h"
#include "panels/UIOfflineManager.h"

#include <gtest/gtest.h>

namespace {

const std::string kOfflineManagerPath = "UIOfflineManager/Offset";

class OfflineManager : public MainScreenTest {
protected:
    static UIOfflineManager* OpenPanel() {
        return panels().Open<UIOfflineManager>(UIOfflineManager::kName, UILevel::Common);
    }
};

// The first purchase hires at level 0 and each later one adds a level. Unhired, the limit is 2
// hours; hired, it is 150 minutes plus 15 per level, so level 6 gives 150 + 90 = 240 minutes,
// shown as 4 hours.
TEST_F(OfflineManager, HireThenUpgradeAtTheTablesPrices) {
    user().SetGem(1000);
    OpenPanel();
    EXPECT_EQ(TextOf(kOfflineManagerPath + "/Cost/TextNeedGem"), "100");
    EXPECT_EQ(TextOf(kOfflineManagerPath + "/BtnBuy/Text"), "Hire");
    EXPECT_EQ(TextOf(kOfflineManagerPath + "/TextTime"), "2Hours 0Minutes Offline Revenue");
    EXPECT_EQ(SpriteOf(kOfflineManagerPath + "/BtnBuy"), "btn_chengse_chang");

    // Each step: diamonds charged equal the price shown before the tap.
    const std::vector<std::tuple<int, int, const char*, const char*>> steps = {
        {100, 0, "", "2Hours 30Minutes Offline Revenue"},
        {50, 1, "LV.1", "2Hours 45Minutes Offline Revenue"},
        {60, 2, "LV.2", "3Hours 0Minutes Offline Revenue"},
        {70, 3, "LV.3", "3Hours 15Minutes Offline Revenue"},
        {80, 4, "LV.4", "3Hours 30Minutes Offline Revenue"},
        {90, 5, "LV.5", "3Hours 45Minutes Offline Revenue"},
        {100, 6, "LV.6", "4Hours 0Minutes Offline Revenue"},
    };
    // A row's price is what the panel shows before its tap; its level and texts are those after
    // it. All seven rows cost 550 together, so the 1000 gems never run short.
    for (const auto& [price, level, lvText, timeText] : steps) {
        SCOPED_TRACE(level);
        EXPECT_EQ(TextOf(kOfflineManagerPath + "/Cost/TextNeedGem"), std::to_string(price));
        const int gems = user().Gem();
        Click(kOfflineManagerPath + "/BtnBuy");
        EXPECT_EQ(user().Gem(), gems - price);
        EXPECT_TRUE(user().IsHireManager());
        EXPECT_FLOAT_EQ(user().HireManagerLv(), static_cast<float>(level));
        EXPECT_EQ(TextOf(kOfflineManagerPath + "/LvBg/TextLv"), lvText);
        EXPECT_EQ(TextOf(kOfflineManagerPath + "/TextTime"), timeText);
        EXPECT_EQ(TextOf(kOfflineManagerPath + "/BtnBuy/Text"), "Upgrade");
    }
    EXPECT_EQ(EffectsPlayed(), 7);  // "Common:sound_cultivate" for every purchase
}

// With 1000 gems in hand the refusal can only come from the level. At level 30 the limit is 150 +
// 30 · 15 = 600 minutes.
TEST_F(OfflineManager, TopLevelShowsMaxAndBuysNothing) {
    user().SetIsHireManager(true);
    user().SetHireManagerLv(30);
    user().SetGem(1000);
    OpenPanel();
    EXPECT_EQ(TextOf(kOfflineManagerPath + "/Cost/TextNeedGem"), "MAX");
    EXPECT_EQ(SpriteOf(kOfflineManagerPath + "/BtnBuy"), "btn_huise");
    EXPECT_EQ(TextOf(kOfflineManagerPath + "/TextTime"), "10Hours 0Minutes Offline Revenue");
    Click(kOfflineManagerPath + "/BtnBuy");
    EXPECT_EQ(user().Gem(), 1000);
    EXPECT_FLOAT_EQ(user().HireManagerLv(), 30.0f);
}

// 99 gems are one short of the hiring price of 100.
TEST_F(OfflineManager, TooFewDiamondsBuyNothing) {
    user().SetGem(99);
    UIOfflineManager* panel = OpenPanel();
    EXPECT_FALSE(panel->isEnoughToBuy);
    EXPECT_EQ(SpriteOf(kOfflineManagerPath + "/BtnBuy"), "btn_huise");
    Click(kOfflineManagerPath + "/BtnBuy");
    EXPECT_EQ(user().Gem(), 99);
    EXPECT_FALSE(user().IsHireManager());
    // A level of -1 stands for nobody hired, since 0 is already the first hired level.
    EXPECT_FLOAT_EQ(user().HireManagerLv(), -1.0f);
    // Diamonds spent elsewhere while the panel was open: the stale "enough" buys nothing.
    user().SetGem(100);
    // This opening judges a balance of exactly the price; the gems drop only afterwards, so the
    // tap itself has to check the balance again.
    OpenPanel();
    user().SetGem(10);
    Click(kOfflineManagerPath + "/BtnBuy");
    EXPECT_EQ(user().Gem(), 10);
    EXPECT_FALSE(user().IsHireManager());
}

}  // namespace
