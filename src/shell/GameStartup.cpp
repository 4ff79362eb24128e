/*
 * Brings the player record up to date at launch. A first run receives its starting grants; a later
 * run has the time since the last leave subtracted from its running timers, and listeners are then
 * told to refresh. Tutorial progress decides whether the guide event goes out and how the scene
 * flags are set.
 */
#include "shell/GameStartup.h"

#include "config/GlobalTemplate.h"
#include "engine/core/GameClock.h"
#include "engine/ui/PanelManager.h"
#include "frame/EventMgr.h"
#include "frame/EventUtil.h"
#include "player/CoinManager.h"
#include "player/DateTimeText.h"
#include "player/UserDataManager.h"

#include <chrono>

namespace {

// A key with no row counts as 0, so a missing entry grants nothing.
float GlobalValue(const char* key) {
    const GlobalTemplate* row = GlobalTemplate::Tem(key);
    return row ? row->goobal_num : 0.0f;
}

}  // namespace

void GameStartup::GuideKickoff() {
    UserDataManager& user = UserDataManager::instance();
    if (!user.IsOkGuideStep1() && user.IsOpenGuide()) EventMgr::Notify(EventUtil::onGuideTriggered, 1);
}

long long GameStartup::ElapsedSinceLastLeave() {
    const LocalDateTime now = DateTimeText::FromSystemTime(GameClock::Now());
    const auto span = now - UserDataManager::instance().LeaveDateAtStart();
    return std::chrono::duration_cast<std::chrono::seconds>(span).count();
}

void GameStartup::SettleFirstRunOrReturn() {
    UserDataManager& user = UserDataManager::instance();
    if (user.IsFirstEnterGame()) {
        CoinManager::instance().AddCoin(GlobalValue("initiate_coin"), false);
        // Granted while the first-run flag still stands: no sound, no diamond effect.
        user.SetGem(user.Gem() + static_cast<int>(GlobalValue("initiate_diamond")));
        user.SetIsFirstEnterGame(false);
        return;
    }
    if (user.LeaveDateAtStart() == DateTimeText::MinDate()) return;  // never saved

    const long long elapsed = ElapsedSinceLastLeave();
    const float away = static_cast<float>(elapsed);
    // A timer at 0 or below is left alone. With 120 s left and 500 s away the setter is given
    // -380; the welfare check below accepts a negative remainder as run out.
    if (user.WelfareCDTime() > 0) user.SetWelfareCDTime(user.WelfareCDTime() - away);
    if (user.BabyGameBallCDTime() > 0) user.SetBabyGameBallCDTime(user.BabyGameBallCDTime() - away);
    if (user.VisitorBuffTime() > 0) {
        user.SetVisitorBuffTime(user.VisitorBuffTime() - away);
        if (user.VisitorBuffTime() <= 0) {
            user.SetVisitorRateId(0);
            user.SetVisitorBuffTime(0);
        }
    }
    if (user.WelfareWatchAdsNum() == 0 && user.WelfareCDTime() <= 0) user.SetWelfareWatchAdsNum(1);
    EventMgr::Notify(EventUtil::onFlushWelfare);
    EventMgr::Notify(EventUtil::onFlushBabygame);
    // Strictly more: 300 s away opens nothing, 301 s does, provided the panel is registered.
    if (elapsed > kOfflinePanelAfterSeconds && PanelManager::Instance().IsRegistered("UIOfflineRewardPanel")) {
        PanelManager::Instance().Open("UIOfflineRewardPanel", UILevel::Common);
    }
    user.SaveUserData();
}

void GameStartup::OpenSceneParts() {
    UserDataManager& user = UserDataManager::instance();
    // Both flags hang on the fourth guide step alone.
    user.SetIsOpenLannes(user.IsOkGuideStep4());
    user.SetIsGuideAllOK(user.IsOkGuideStep4());
}
