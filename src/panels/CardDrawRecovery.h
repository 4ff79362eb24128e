#pragma once
// Cards paid for but not yet drawn survive the end of a life. A paid draw stores how many
// cards it still owes under kOwedCardsKey before the payment is saved (one commit holds
// both); every card drawn takes one off. The next start reveals what is still owed, so a
// ten-draw cut short by quitting loses no card. Saves without the key owe nothing.
#include <string>

class CardDrawRecovery {
public:
    static constexpr const char* kOwedCardsKey = "CardDrawOwedCards";
    // No draw owes more than a ten-draw; a larger stored value is not ours to honour.
    static constexpr int kMaxOwedCards = 10;

    // The stored count, within 0 … kMaxOwedCards.
    static int OwedCards();
    // Call before the diamonds are taken: the save that spends them commits this too.
    static void AddOwedCards(int count);
    // One card of a draw: the card service's choice (empty when none was found), with one
    // owed card taken off when any is owed.
    static std::string DrawCard();
    // A draw is under way: the machine or a reveal is showing, or a ten-draw has cards to come.
    static bool IsDrawing();
    // Before a new draw: true when it must wait, because a draw is under way or cards are
    // still owed (their reveals start now, so the player gets those first). A machine or
    // reveal that was hidden comes back, so the player sees what the draw waits on.
    static bool RevealBeforeNewDraw();
    // The machine or a reveal was hidden (a tutorial step clears the screen and holds game
    // time still while it shows): it is shown again once game time has run for
    // kComeBackDelay, that is after the step. Nothing else brings it back, and a hidden
    // draw would keep every later draw waiting.
    static void ComeBackAfterHide(const std::string& panel);
    static constexpr float kComeBackDelay = 0.2f;

    // Start-up: reveals the cards an earlier life paid for and did not draw, one reveal
    // after the other as a ten-draw does. Runs once the player record is loaded and the
    // start-up panels are up (it is hooked to onBeginPigBank, the end of start-up).
    static void RevealOwedCards();
    // Hooks RevealOwedCards to the end of start-up; idempotent.
    static void Install();
};
