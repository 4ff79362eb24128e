/*
 * Plays the card draw from the tap on the draw panel, through the egg machine's run, to the
 * reveals tapped away one by one. A paid draw takes its diamonds and records the cards owed at the
 * tap, and the debt falls as each card is drawn, so the tests compare gems, owed cards, opened
 * eggs and chips at each stage. Others break the sequence by closing the panel, hiding it behind a
 * tutorial step or ending the player's session, and check that the cards paid for still come.
 */
#include "panels/CardDrawRecovery.h"
#include "panels/ProgressionPanelTestSupport.h"
#include "panels/UIGetCardPanel.h"
#include "progression/GuideManager.h"

namespace {

using UIGetCardPanelTest = ProgressionPanelTest;

const std::string kOffset = "UIGetCardPanel/Offset";

// Taps every reveal of a running draw away, waiting out the pause between them.
int TapThroughReveals() {
    // Returns how many reveals were dismissed. The 0.25 s frame outlasts the pause, which ends
    // between 0.1 and 0.2 s after a tap, so the next card is open when the loop tests again. The
    // guard of 20 leaves room for a ten-draw and stops a reveal that never closes from hanging the
    // test.
    int reveals = 0;
    for (int guard = 0; guard < 20 && PanelManager::Instance().IsOpen("UIGetGiftPanel"); ++guard) {
        ProgressionPanelTest::Node("UIGetGiftPanel/Bg")->GetComponent<UiButton>()->Click();
        ++reveals;
        ProgressionPanelTest::Advance(0.25f);
    }
    return reveals;
}

TEST_F(UIGetCardPanelTest, FreeFirstDrawCostsNothingAndEndsForGood) {
    // 20 diamonds are fewer than the price of 50, and the balance must stay at 20 after the draw.
    user().SetGem(20);
    panels().Open(UIGetCardPanel::kName);
    EXPECT_TRUE(Visible(kOffset + "/BtnGetOneFree"));
    EXPECT_FALSE(Visible(kOffset + "/BtnGetOne"));
    EXPECT_EQ(TextOf(kOffset + "/BtnGetOneFree/MulBg/Mul"), "X1");
    EXPECT_EQ(TextOf(kOffset + "/BtnGetOne/Money"), "50");
    EXPECT_EQ(TextOf(kOffset + "/BtnGetTen/Money"), "450");

    Click(kOffset + "/BtnGetOneFree");
    EXPECT_TRUE(panels().IsOpen("UIEggPanel"));
    EXPECT_TRUE(user().IsGetFirstFreeCard());
    EXPECT_EQ(user().Gem(), 20);
    EXPECT_EQ(CardDrawRecovery::OwedCards(), 0) << "a free card is owed nothing";

    // The machine is still running at 1.9 s; the next frame brings the total to 2.1 s and the
    // reveal takes its place.
    Advance(1.9f);
    EXPECT_FALSE(panels().IsOpen("UIGetGiftPanel"));
    Advance(0.2f);
    EXPECT_FALSE(panels().IsOpen("UIEggPanel"));
    ASSERT_TRUE(panels().IsOpen("UIGetGiftPanel"));
    EXPECT_EQ(user().CumulativeOpenEggNum(), 1);
    EXPECT_FALSE(Visible(kOffset + "/BtnGetOneFree"));
    EXPECT_TRUE(Visible(kOffset + "/BtnGetOne"));

    EXPECT_EQ(TapThroughReveals(), 1);
    Click(kOffset + "/BtnGetOneFree");  // a stale tap on the hidden button
    EXPECT_FALSE(panels().IsOpen("UIEggPanel"));
    EXPECT_EQ(TotalChipsDrawn(), 1);
}

TEST_F(UIGetCardPanelTest, PaidDrawsNeedTheirDiamonds) {
    // An egg already opened puts the free first draw behind the player, so the single draw is
    // charged.
    user().SetCumulativeOpenEggNum(1);
    // One diamond short of the single price, so both buttons are grey and neither tap may charge
    // or start a draw.
    user().SetGem(49);
    panels().Open(UIGetCardPanel::kName);
    EXPECT_EQ(SpriteOf(kOffset + "/BtnGetOne"), "btn_huise");
    EXPECT_EQ(SpriteOf(kOffset + "/BtnGetTen"), "btn_huise");
    Click(kOffset + "/BtnGetOne");
    Click(kOffset + "/BtnGetTen");
    EXPECT_FALSE(panels().IsOpen("UIEggPanel"));
    EXPECT_EQ(user().Gem(), 49);
    EXPECT_EQ(CardDrawRecovery::OwedCards(), 0);

    user().SetGem(50);
    EXPECT_EQ(SpriteOf(kOffset + "/BtnGetOne"), "btn_chouka_lv") << "diamonds won meanwhile turn it green";
    Click(kOffset + "/BtnGetOne");
    EXPECT_EQ(user().Gem(), 0);
    EXPECT_TRUE(panels().IsOpen("UIEggPanel"));
    // The card is owed from the moment of payment until it is drawn; the count is back at 0 while
    // the reveal still waits for its tap.
    EXPECT_EQ(CardDrawRecovery::OwedCards(), 1);
    EXPECT_EQ(SpriteOf(kOffset + "/BtnGetOne"), "btn_huise");
    Advance(2.0f);
    EXPECT_EQ(CardDrawRecovery::OwedCards(), 0);
    EXPECT_EQ(TapThroughReveals(), 1);
    EXPECT_EQ(user().CumulativeOpenEggNum(), 2);
}

TEST_F(UIGetCardPanelTest, TenDrawWithExactly450RevealsTenCardsOneAfterTheOther) {
    PanelEvents events;
    user().SetGem(450);
    panels().Open(UIGetCardPanel::kName);
    EXPECT_EQ(SpriteOf(kOffset + "/BtnGetTen"), "btn_chouka_cheng");
    Click(kOffset + "/BtnGetTen");
    EXPECT_EQ(user().Gem(), 0);
    // Nine cards remain to follow the first, while all ten are owed because the machine has not
    // drawn any yet.
    EXPECT_EQ(user().lottery10, 9);
    EXPECT_EQ(CardDrawRecovery::OwedCards(), 10);
    EXPECT_FALSE(Visible(kOffset));
    EXPECT_FALSE(Visible("UITopSubPanel"));
    EXPECT_EQ(events.Bools(EventUtil::onShowingTenGift), std::vector<bool>{false});

    Advance(2.0f);
    // Each pass starts with a card on show and dismisses it; the first 0.1 s falls inside the
    // pause and the second opens the next card. The egg count equals the pass number because a
    // card counts when it is drawn, not when it is tapped away.
    for (int shown = 1; shown <= 9; ++shown) {
        ASSERT_TRUE(panels().IsOpen("UIGetGiftPanel")) << shown;
        EXPECT_EQ(user().CumulativeOpenEggNum(), shown);
        EXPECT_FALSE(Visible(kOffset));
        Click("UIGetGiftPanel/Parent");
        Advance(0.1f);
        EXPECT_FALSE(panels().IsOpen("UIGetGiftPanel")) << "the next card waits a moment";
        Advance(0.1f);
    }
    // The tenth card is drawn: the machine and the top bar come back under it.
    ASSERT_TRUE(panels().IsOpen("UIGetGiftPanel"));
    EXPECT_TRUE(Visible(kOffset));
    EXPECT_TRUE(Visible("UITopSubPanel"));
    // One false and one true: the bar is hidden once for the whole draw, not once for each card.
    EXPECT_EQ(events.Bools(EventUtil::onShowingTenGift), (std::vector<bool>{false, true}));
    EXPECT_EQ(TapThroughReveals(), 1);
    EXPECT_EQ(user().CumulativeOpenEggNum(), 10);
    EXPECT_EQ(TotalChipsDrawn(), 10);
    EXPECT_EQ(CardDrawRecovery::OwedCards(), 0);
    EXPECT_EQ(user().lottery10, 0);
}

TEST_F(UIGetCardPanelTest, ClosingDuringATenDrawBringsTheTopBarBack) {
    user().SetGem(450);
    panels().Open(UIGetCardPanel::kName);
    Click(kOffset + "/BtnGetTen");
    ASSERT_FALSE(Visible("UITopSubPanel"));
    // The bar must return at once, without waiting for a frame or for the rest of the cards.
    panels().Close(UIGetCardPanel::kName);
    EXPECT_TRUE(Visible("UITopSubPanel"));
    Advance(2.0f);
    EXPECT_EQ(TapThroughReveals(), 10) << "the cards keep coming without the machine";
}

// A frame as the game loop makes it: game time is frame time scaled, so a tutorial step
// (time scale 0) holds it still.
void Frame(float seconds) {
    // Advance ignores the time scale, so tests with a tutorial step need this one: at scale 0,
    // Frame(1.0f) gives 1 s of unscaled time and no game time.
    Time::unscaledDeltaTime = seconds;
    Time::deltaTime = seconds * Time::timeScale;
    Timer::Update();
    PanelManager::Instance().Update();
    Time::deltaTime = 0.0f;
    Time::unscaledDeltaTime = 0.0f;
}

TEST_F(UIGetCardPanelTest, ADrawHiddenByATutorialStepComesBackAfterItAndDrawsWorkAgain) {
    constexpr int kClearingStep = 3;  // a text step that hides every ordinary panel
    struct Case {
        const char* what;
        const char* button;
        float before;        // game seconds from the tap to the step
        const char* hidden;  // the draw's panel the step hides
        int reveals;
    };
    // A tap followed by 1 s catches the machine in mid-run, and 2 s is enough for the first reveal
    // to be showing.
    for (const Case& c : {Case{"machine running", "/BtnGetOne", 1.0f, "UIEggPanel", 1},
                          Case{"reveal showing", "/BtnGetOne", 2.0f, "UIGetGiftPanel", 1},
                          Case{"first card of a ten-draw", "/BtnGetTen", 2.0f, "UIGetGiftPanel", 10}}) {
        SCOPED_TRACE(c.what);
        // The cases share one fixture, so the count and the diamonds are set afresh. 500 covers
        // the dearest case: 450 for the ten-draw, then 50 for the single draw that ends the pass.
        user().SetCumulativeOpenEggNum(1);
        user().SetGem(500);
        const int revealedBefore = user().CumulativeOpenEggNum();
        panels().Open(UIGetCardPanel::kName);
        Click(kOffset + c.button);
        Frame(c.before);
        ASSERT_TRUE(Visible(c.hidden));

        GuideManager::instance().OpenStep(kClearingStep);
        ASSERT_EQ(Time::timeScale, 0.0f);
        EXPECT_FALSE(Visible(c.hidden));
        // Ten seconds of frame time pass with no game time, far more than the machine's run, so a
        // draw driven by the wrong clock would move on here.
        for (int i = 0; i < 10; ++i) Frame(1.0f);
        EXPECT_FALSE(Visible(c.hidden)) << "it stays out of the step's way";
        Click("UIGameGuidePanel/BtnNext");
        Frame(0.25f);
        EXPECT_TRUE(Visible(c.hidden)) << "the step is over";

        Frame(2.0f);  // the machine, when it was the machine, finishes its run
        EXPECT_EQ(TapThroughReveals(), c.reveals);
        // With one egg opened beforehand, the ten-draw case must end at 1 + 10 = 11.
        EXPECT_EQ(user().CumulativeOpenEggNum(), revealedBefore + c.reveals);
        EXPECT_EQ(CardDrawRecovery::OwedCards(), 0);
        EXPECT_FALSE(CardDrawRecovery::IsDrawing());

        // The machine, hidden by the step too, opens again from the main screen and draws.
        panels().Open(UIGetCardPanel::kName);
        const int gems = user().Gem();
        Click(kOffset + "/BtnGetOne");
        EXPECT_EQ(user().Gem(), gems - 50);
        EXPECT_TRUE(panels().IsOpen("UIEggPanel"));
        Frame(2.0f);
        EXPECT_EQ(TapThroughReveals(), 1);
        panels().Close(UIGetCardPanel::kName);
    }
}

TEST_F(UIGetCardPanelTest, ATapOnADrawWhileItsRevealIsHiddenBringsTheRevealBack) {
    user().SetCumulativeOpenEggNum(1);
    user().SetGem(500);
    panels().Open(UIGetCardPanel::kName);
    Click(kOffset + "/BtnGetOne");
    Advance(2.0f);
    panels().Hide("UIGetGiftPanel");  // no frame runs: only the tap can bring it back
    Click(kOffset + "/BtnGetTen");
    EXPECT_TRUE(Visible("UIGetGiftPanel"));
    // 500 - 50 = 450 is exactly the price of ten, so the second draw is held back by the waiting
    // reveal and not by a lack of diamonds.
    EXPECT_EQ(user().Gem(), 450) << "the draw waits for the card on show";
}

TEST_F(UIGetCardPanelTest, ClosingRaisesGuideNextWithTen) {
    std::vector<std::string> raised;
    // The handler refers to a local vector, so it must be unregistered before the test returns;
    // the checks in between are EXPECTs, which do not leave early.
    EventMgr::Register<std::string>(EventUtil::onGuideNext, this, [&raised](std::string text) { raised.push_back(text); });
    panels().Open(UIGetCardPanel::kName);
    EXPECT_TRUE(raised.empty());
    Click(kOffset + "/BtnClose");
    EXPECT_EQ(raised, std::vector<std::string>{"10"});
    EventMgr::Unregister<std::string>(EventUtil::onGuideNext, this);
}

// A life ends as quitting ends it: the record saved, every panel and timer gone.
void EndLifeAndStartAgain() {
    // Saving comes first because the reset drops the record in memory and Start must find it in
    // the store. The store itself is not cleared, so the owed count carries over, while destroying
    // the timers keeps the old session's pending cards from appearing in the new one.
    UserDataManager::instance().SaveUserData();
    PanelManager::Instance().DestroyAll();
    PanelManager::Instance().Update();
    Timer::DestroyAllTimer();
    UserDataManager::ResetForTests();
    UserDataManager::instance().Start();
    PanelManager::Instance().Open("UITopSubPanel", UILevel::PopUI);
}

TEST_F(UIGetCardPanelTest, CardsPaidButNotDrawnAreRevealedOnTheNextStart) {
    user().SetGem(450);
    panels().Open(UIGetCardPanel::kName);
    Click(kOffset + "/BtnGetTen");
    Advance(2.0f);
    Click("UIGetGiftPanel/Bg");
    Advance(0.25f);
    // The first card was tapped away and the second is on show. Both count as drawn, so 10 - 2 = 8
    // stay owed and the second is not shown again after the restart.
    ASSERT_EQ(user().CumulativeOpenEggNum(), 2);

    EndLifeAndStartAgain();
    EXPECT_EQ(user().lottery10, 0) << "the running count is not saved";
    EXPECT_EQ(CardDrawRecovery::OwedCards(), 8);
    EXPECT_EQ(user().Gem(), 0);
    CardDrawRecovery::RevealOwedCards();
    EXPECT_TRUE(panels().IsOpen("UIGetGiftPanel"));
    EXPECT_EQ(TapThroughReveals(), 8);
    EXPECT_EQ(user().CumulativeOpenEggNum(), 10);
    EXPECT_EQ(TotalChipsDrawn(), 10);
    EXPECT_EQ(CardDrawRecovery::OwedCards(), 0);

    EndLifeAndStartAgain();
    CardDrawRecovery::RevealOwedCards();
    EXPECT_FALSE(panels().IsOpen("UIGetGiftPanel")) << "nothing is owed twice";
}

TEST_F(UIGetCardPanelTest, ANewDrawWaitsForTheCardsStillOwed) {
    user().SetCumulativeOpenEggNum(1);
    user().SetGem(100);
    // Written straight to the store, as if an earlier session had ended with two cards still to
    // come.
    KeyValueStore::Shared().SetInt(CardDrawRecovery::kOwedCardsKey, 2);
    panels().Open(UIGetCardPanel::kName);
    Click(kOffset + "/BtnGetOne");  // the owed cards come first, for nothing
    EXPECT_FALSE(panels().IsOpen("UIEggPanel"));
    EXPECT_TRUE(panels().IsOpen("UIGetGiftPanel"));
    EXPECT_EQ(user().Gem(), 100);
    Click(kOffset + "/BtnGetTen");  // a reveal is showing
    EXPECT_EQ(user().Gem(), 100);
    EXPECT_EQ(TapThroughReveals(), 2);
    EXPECT_EQ(CardDrawRecovery::OwedCards(), 0);
    // With the debt cleared, the same button now starts a paid draw: 100 - 50 = 50.
    Click(kOffset + "/BtnGetOne");
    EXPECT_EQ(user().Gem(), 50);
    EXPECT_TRUE(panels().IsOpen("UIEggPanel"));
}

TEST_F(UIGetCardPanelTest, LeftDuringTheMachineOwesTheWholeDraw) {
    user().SetGem(500);
    panels().Open(UIGetCardPanel::kName);
    Click(kOffset + "/BtnGetTen");
    // Half-way through the machine's run no card is drawn yet, but 500 - 450 = 50 has already been
    // charged, so all ten must follow after the restart.
    Advance(1.0f);
    EndLifeAndStartAgain();
    EXPECT_EQ(user().Gem(), 50);
    CardDrawRecovery::RevealOwedCards();
    EXPECT_EQ(TapThroughReveals(), 10);
    EXPECT_EQ(TotalChipsDrawn(), 10);
}

TEST_F(UIGetCardPanelTest, OwedCountFromTheStoreIsKeptInRange) {
    struct Case {
        bool present;
        int stored;
        int owed;
    };
    // The count is held to 0 to 10: -4 gives 0 and 100000 gives 10, the size of the largest draw.
    for (const Case c : {Case{false, 0, 0}, Case{true, 3, 3}, Case{true, -4, 0}, Case{true, 100000, 10}}) {
        // The key is deleted for the absent case, because the passes share one store.
        if (c.present) KeyValueStore::Shared().SetInt(CardDrawRecovery::kOwedCardsKey, c.stored);
        else KeyValueStore::Shared().DeleteKey(CardDrawRecovery::kOwedCardsKey);
        EXPECT_EQ(CardDrawRecovery::OwedCards(), c.owed) << c.stored;
    }
    // A text that is not a number counts as nothing owed.
    KeyValueStore::Shared().SetString(CardDrawRecovery::kOwedCardsKey, "many");
    EXPECT_EQ(CardDrawRecovery::OwedCards(), 0);
}

}  // namespace
