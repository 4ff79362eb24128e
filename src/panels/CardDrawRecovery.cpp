/*
 * Keeps a stored count of paid cards still to be drawn and starts their reveals. A paid draw
 * raises the count, drawing a card lowers it, and the end of start-up or a request for a new draw
 * sets off what remains. The reveal chain is shared through UserDataManager's lottery10, which
 * holds the cards still to come after the one showing.
 */
#include "panels/CardDrawRecovery.h"

#include "engine/core/Debuger.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/PanelManager.h"
#include "frame/EventMgr.h"
#include "frame/EventUtil.h"
#include "frame/Timer.h"
#include "panels/UIEggPanel.h"
#include "panels/UIGetGiftPanel.h"
#include "player/CardManager.h"
#include "player/UserDataManager.h"

#include <algorithm>

namespace {

void OnStartUpDone() { CardDrawRecovery::RevealOwedCards(); }

void StoreOwed(int count) { KeyValueStore::Shared().SetInt(CardDrawRecovery::kOwedCardsKey, count); }

}  // namespace

int CardDrawRecovery::OwedCards() {
    const int stored = KeyValueStore::Shared().GetInt(kOwedCardsKey, 0);
    if (stored > kMaxOwedCards) {
        Debuger::LogWarning("owed cards: stored count " + std::to_string(stored) + " is more than a draw can owe");
    }
    // Clamped on reading, without rewriting the store: a stored 25 counts as 10 and a negative one
    // as 0.
    return std::clamp(stored, 0, kMaxOwedCards);
}

void CardDrawRecovery::AddOwedCards(int count) {
    if (count <= 0) return;
    StoreOwed(std::min(kMaxOwedCards, OwedCards() + count));
}

std::string CardDrawRecovery::DrawCard() {
    const int owed = OwedCards();
    if (owed > 0) StoreOwed(owed - 1);
    return CardManager::instance().GetCustomerCardWithLottery();
}

bool CardDrawRecovery::IsDrawing() {
    const PanelManager& panels = PanelManager::Instance();
    // lottery10 covers a moment between two reveals when neither panel is open.
    return UserDataManager::instance().lottery10 > 0 || panels.IsOpen(UIEggPanel::kName) ||
           panels.IsOpen(UIGetGiftPanel::kName);
}

bool CardDrawRecovery::RevealBeforeNewDraw() {
    // Tested before the stored count, which is also above zero in the middle of a ten-draw; the
    // other order could restart a running draw.
    if (IsDrawing()) {
        PanelManager& panels = PanelManager::Instance();
        // IsDrawing does not say which panel is open, so both are asked to show.
        panels.Show(UIEggPanel::kName);
        panels.Show(UIGetGiftPanel::kName);
        return true;
    }
    if (OwedCards() <= 0) return false;
    RevealOwedCards();
    return true;
}

void CardDrawRecovery::RevealOwedCards() {
    const int owed = OwedCards();
    if (owed <= 0) return;
    PanelManager& panels = PanelManager::Instance();
    if (panels.IsOpen(UIEggPanel::kName) || panels.IsOpen(UIGetGiftPanel::kName)) return;  // a draw is showing
    Debuger::Log("revealing " + std::to_string(owed) + " card(s) paid for before the game was left");
    // Straight to the reveals: a tutorial step may hold game time still, and the egg
    // machine would wait on it while covering the step.
    UserDataManager::instance().lottery10 = owed - 1;
    // With 4 owed, lottery10 is now 3 and DrawCard brings the stored count to 3 as well. `owed`
    // still holds 4, which picks the ten-draw source below.
    const std::string key = DrawCard();
    UIGetGiftPanel::OpenReveal(key, owed > 1 ? UIEggPanel::kSourceTenDraw : UIEggPanel::kSourceSingle);
}

void CardDrawRecovery::ComeBackAfterHide(const std::string& panel) {
    // By name: the panel may have closed in the meantime (quitting), and then there is
    // nothing to show.
    Timer::DelayCallBack(kComeBackDelay, [panel] { PanelManager::Instance().Show(panel); });
}

void CardDrawRecovery::Install() {
    if (!EventMgr::IsRegistered(EventUtil::onBeginPigBank, &OnStartUpDone)) {
        EventMgr::Register(EventUtil::onBeginPigBank, &OnStartUpDone);
    }
}
