/*
 * Drives the card reveal panel and checks what a reveal does to the player's cards, to the count
 * of opened eggs and to the panel's own widgets. A chip is recorded first and `OpenReveal` is
 * called after it, because it is the reveal that turns chips into a level. The event recorder is
 * created before the first reveal, so its totals cover the whole test. The last test follows a
 * chained draw, in which a reveal without a card must hand over to the next draw.
 */
#include "panels/ProgressionPanelTestSupport.h"
#include "panels/UIGetGiftPanel.h"

namespace {

using UIGetGiftPanelTest = ProgressionPanelTest;

const std::string kCard = "UIGetGiftPanel/Parent/jigsaw_4";

TEST_F(UIGetGiftPanelTest, FirstRevealCollectsTheCardAtLevelOne) {
    PanelEvents events;
    cards().RecordCardChip("1002");  // the draw's chip; the reveal levels it
    UIGetGiftPanel::OpenReveal("1002", 1);
    ASSERT_TRUE(panels().IsOpen(UIGetGiftPanel::kName));
    EXPECT_EQ(user().CumulativeOpenEggNum(), 1);
    // Comparing the whole list demands exactly one notification, and that it carries true.
    EXPECT_EQ(events.Bools(EventUtil::onFlushCardRed), std::vector<bool>{true});
    EXPECT_EQ(cards().GetCardById(1002)->Level, 1);

    EXPECT_EQ(TextOf(kCard + "/Name"), "Receptionist");
    EXPECT_EQ(TextOf(kCard + "/Des"), "Reception Area efficiency improves 3%");
    EXPECT_EQ(TextOf(kCard + "/CurLevelBg/CurLevel"), "1");
    // The recorded chip went into reaching level 1, so none is left towards the one that level 2
    // needs.
    EXPECT_EQ(TextOf(kCard + "/Slider_GetCard/CurNum"), "0/1");
    EXPECT_FLOAT_EQ(ImageOf(kCard + "/Slider_GetCard/LevelSlider")->FillAmount(), 0.0f);
    EXPECT_EQ(TextOf(kCard + "/Slider_GetCard/LevelBg/Level"), "2");
    EXPECT_EQ(TextOf(kCard + "/Slider_GetCard/Add"), "Pieces+1");
    EXPECT_FALSE(Visible(kCard + "/Slider_ShowCard"));
    EXPECT_TRUE(Visible(kCard + "/Fx_lottery_done1"));
    EXPECT_FALSE(Visible(kCard + "/Frame/Icon/Sparkle"));
    EXPECT_EQ(SpriteOf(kCard + "/Frame/Icon"), "img_card_receptionist01");
    EXPECT_FALSE(ImageOf(kCard + "/Frame/Icon")->Grayscale());
    EXPECT_EQ(events.Count(EventUtil::onOpenScenePart), 1);
    EXPECT_EQ(events.Count(EventUtil::onFlushPeopleCard), 1) << "1002 is a staff card";

    // Reopened while showing (no new draw): the chip is not levelled twice.
    panels().Open(UIGetGiftPanel::kName, UILevel::Forward);
    EXPECT_EQ(cards().GetCardById(1002)->Level, 1);
    EXPECT_EQ(user().CumulativeOpenEggNum(), 1);
}

TEST_F(UIGetGiftPanelTest, ChipWithoutLevelUpAndTopLevelShowNoEffect) {
    PanelEvents events;
    GiveCard(1020, 2, 1);  // level 2 → 3 needs two chips; this reveal brings the second
    cards().RecordCardChip("1020");
    UIGetGiftPanel::OpenReveal("1020", 2);
    EXPECT_EQ(TextOf(kCard + "/CurLevelBg/CurLevel"), "3");
    EXPECT_EQ(TextOf(kCard + "/Des"), "[Food Temptation] for 78 seconds") << "hundredths of seconds shown as seconds";
    panels().Close(UIGetGiftPanel::kName);

    GiveCard(1001, 10, 4);
    cards().RecordCardChip("1001");
    UIGetGiftPanel::OpenReveal("1001", 1);
    EXPECT_EQ(cards().GetCardById(1001)->Level, 10) << "the top level stays";
    // Level 10 has no next level, so the bar reads "Max" and is full, whatever chips are held.
    EXPECT_EQ(TextOf(kCard + "/Slider_GetCard/CurNum"), "Max");
    EXPECT_FLOAT_EQ(ImageOf(kCard + "/Slider_GetCard/LevelSlider")->FillAmount(), 1.0f);
    EXPECT_FALSE(Visible(kCard + "/CurLevelBg/CurLevel"));
    EXPECT_TRUE(Visible(kCard + "/CurLevelBg"));
    EXPECT_FALSE(Visible(kCard + "/Slider_GetCard/LevelBg/Level"));
    EXPECT_FALSE(Visible(kCard + "/Fx_lottery_done1"));
    EXPECT_TRUE(Visible(kCard + "/Frame/Icon/Sparkle"));
    EXPECT_EQ(events.Count(EventUtil::onOpenScenePart), 1) << "only the level-up of 1020";
}

TEST_F(UIGetGiftPanelTest, NothingDrawnClosesAtOnceAndTheTenDrawGoesOn) {
    PanelEvents events;
    for (const char* key : {"", "0", "abc", "4242"}) {
        const int eggs = user().CumulativeOpenEggNum();
        // Set before the reveal, so that one draw is still pending when the reveal finds nothing
        // to show.
        user().lottery10 = 1;
        UIGetGiftPanel::OpenReveal(key, 2);
        EXPECT_FALSE(panels().IsOpen(UIGetGiftPanel::kName)) << key;
        EXPECT_EQ(user().CumulativeOpenEggNum(), eggs) << "nothing revealed, nothing counted: " << key;
        // The next draw starts after a short delay and not inside `OpenReveal`: the panel is still
        // closed above and open once 0.2 s have passed.
        Advance(0.2f);
        // The last card of the chain comes after the empty one.
        EXPECT_EQ(user().lottery10, 0);
        ASSERT_TRUE(panels().IsOpen(UIGetGiftPanel::kName)) << key;
        panels().Close(UIGetGiftPanel::kName);
        // The same wait as before, now with `lottery10` at 0, shows that closing starts no further
        // draw.
        Advance(0.2f);
        EXPECT_FALSE(panels().IsOpen(UIGetGiftPanel::kName)) << "the chain is over";
    }
    EXPECT_EQ(events.Bools(EventUtil::onShowingTenGift), (std::vector<bool>{true, true, true, true}));
    // One egg per pass, counted for the chained card.
    EXPECT_EQ(user().CumulativeOpenEggNum(), 4);
}

}  // namespace
