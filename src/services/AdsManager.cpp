/*
 * Shows rewarded and interstitial ads through the platform layer and reports what became of them.
 * A request stores its placement and close callback in static members, then starts the ad; the
 * handlers that Start registers read those members to know which request they belong to. There is
 * one slot per ad kind, so a new request overwrites the data of the last. Rewarded ads tell their
 * callback whether the reward was earned, while interstitials stop game time and are spaced by a
 * cooldown timer.
 */
#include "services/AdsManager.h"

#include "config/Localization.h"
#include "engine/core/Debuger.h"
#include "engine/core/Time.h"
#include "engine/ui/PanelManager.h"
#include "engine/ui/UITipsPanel.h"
#include "platform/KymUtils.h"
#include "player/UserDataManager.h"

std::unique_ptr<GameTimer> AdsManager::s_timeLastInsertAds;

namespace {

AdsManager::Tracker& TrackerSlot() {
    // Built on first use, so SetTracker also works when called from another file's static
    // initialiser.
    static AdsManager::Tracker tracker;
    return tracker;
}

// The tracker's level, which the click report quotes.
constexpr int kTrackerLevel = 1;

}  // namespace

void AdsManager::SetTracker(Tracker tracker) { TrackerSlot() = std::move(tracker); }

void AdsManager::Start() {
    // A second registration could run each handler twice and count one ad as two.
    if (s_started) return;
    s_started = true;
    s_timeLastInsertAds = std::make_unique<GameTimer>("");
    KymUtils::AddRewardHandlers(nullptr, &AdsManager::OnRewardAdsStart, &AdsManager::OnRewardAdsClose);
    KymUtils::AddInterstitialHandlers(&AdsManager::OnInserAdsStart, &AdsManager::OnInserAdsClose, nullptr);
    KymUtils::AddAdClickHandler(&AdsManager::OnAdsClick);
}

void AdsManager::Reset() {
    s_started = false;
    s_timeLastInsertAds.reset();
    RewardCloseHandle = nullptr;
    InsertCloseHandle = nullptr;
    s_isPlayingInterstitialVideo = false;
    m_RewardVideoType = ERewardVideoType::GetAdsRewardInSkill1Money;
    m_InsertType = EInserType::LevelUp;
}

void AdsManager::Track(EAdsType type, EActionType action, int placement, ADS_FAILED reason) {
    if (TrackerSlot()) TrackerSlot()(ToString(type), action, placement, reason);
}

void AdsManager::ShowTip(const char* textId) {
    PanelManager::Instance().Open(UITipsPanel::kName, UILevel::Forward,
                                  std::make_shared<UITipsPanelData>(Localization::Get(textId)));
}

float AdsManager::ADS_CD_INSERT() { return UserDataManager::instance().IsLessInterstitialCdVersion() ? 15.0f : 35.0f; }

bool AdsManager::ShowRewardAds(ERewardVideoType type, RewardClose onRewardClose, Callback onOpenMsg) {
    // Both are set before the ad starts, because the handlers read them and must find this
    // request's values, not the last one's.
    m_RewardVideoType = type;
    RewardCloseHandle = std::move(onRewardClose);
    const bool reachable = KymUtils::IsNetworkReachable();
    if (reachable && KymUtils::IsGetFreeRewardVideoReady(false, "")) {
        KymUtils::PlayGetFreeRewardVideo(ToString(type), true);
        return true;
    }
    const ADS_FAILED reason = reachable ? ADS_FAILED::NotReady : ADS_FAILED::NetworkNotReachable;
    if (onOpenMsg) onOpenMsg();
    ShowTip(reachable ? "1106" : "1107");
    Track(EAdsType::rewardedVideo, EActionType::Fail, static_cast<int>(type), reason);
    return false;  // the close handle stays set; the next request replaces it
}

void AdsManager::OnRewardAdsStart(const std::string&, int) {
    Track(EAdsType::rewardedVideo, EActionType::Play, static_cast<int>(m_RewardVideoType), ADS_FAILED::None);
}

void AdsManager::OnRewardAdsClose(const std::string& lockKey, int) {
    // Closing alone does not earn the reward: the unlock state for this key tells a completed view
    // from a cancelled one.
    const bool success = KymUtils::IsGetFreeUnlocked(lockKey);
    if (success) {
        Track(EAdsType::rewardedVideo, EActionType::Finish, static_cast<int>(m_RewardVideoType), ADS_FAILED::None);
        UserDataManager& user = UserDataManager::instance();
        // Counted before the callback runs, so progress on the task condition "shipin" read there
        // includes this view.
        user.SetCondition_rewardAd_num(user.Condition_rewardAd_num() + 1);
    } else {
        Track(EAdsType::rewardedVideo, EActionType::Fail, static_cast<int>(m_RewardVideoType), ADS_FAILED::UserCancel);
    }
    // Emptied before the call, since the callback may request another ad; clearing afterwards
    // would wipe the new request's callback.
    RewardClose handle = std::move(RewardCloseHandle);
    RewardCloseHandle = nullptr;
    if (handle) handle(success);
}

bool AdsManager::ShowInterstitialAds(EInserType type, Callback onInsertClose) {
    UserDataManager& user = UserDataManager::instance();
    // With interstitials off nothing is reported and the callback is neither stored nor called; on
    // false the caller has to carry on by itself.
    if (user.GetNoAds() || !user.IsOpenInterstitial()) return false;
    m_InsertType = type;
    InsertCloseHandle = std::move(onInsertClose);
    if (!s_timeLastInsertAds) s_timeLastInsertAds = std::make_unique<GameTimer>("");
    ADS_FAILED reason;
    // Tested first, so Cooldown is the reason given even when the network is down. A timer at 20
    // passes a limit of 15 but not one of 35.
    if (s_timeLastInsertAds->GetTotalTime() < ADS_CD_INSERT()) {
        reason = ADS_FAILED::Cooldown;
    } else if (!KymUtils::IsNetworkReachable()) {
        reason = ADS_FAILED::NetworkNotReachable;
    } else if (KymUtils::IsInterstitialReady()) {
        Debuger::Log("chaping:play");
        KymUtils::ShowInterstitial();
        return true;
    } else {
        reason = ADS_FAILED::NotReady;
    }
    Track(EAdsType::interstitial, EActionType::Fail, static_cast<int>(type), reason);
    return false;
}

void AdsManager::OnInserAdsStart() {
    Time::timeScale = 0.0f;
    Track(EAdsType::interstitial, EActionType::Play, static_cast<int>(m_InsertType), ADS_FAILED::None);
    if (s_timeLastInsertAds) s_timeLastInsertAds->ResetTime();
    s_isPlayingInterstitialVideo = true;
}

void AdsManager::OnInserAdsClose() {
    Time::timeScale = 1.0f;
    Track(EAdsType::interstitial, EActionType::Finish, static_cast<int>(m_InsertType), ADS_FAILED::None);
    if (InsertCloseHandle) InsertCloseHandle();  // kept for the next close, as callers expect
    // Restarted a second time so the cooldown runs from the end of the ad, not from its start.
    if (s_timeLastInsertAds) s_timeLastInsertAds->ResetTime();
    s_isPlayingInterstitialVideo = false;
}

// Actions other than 3 and 2 are just logged. The placement reported is that of the last request
// of its kind.
void AdsManager::OnAdsClick(int action) {
    Debuger::Log("Click Ad call back, action = " + std::to_string(action) + "Level = " + std::to_string(kTrackerLevel));
    if (action == 3) {
        Track(EAdsType::rewardedVideo, EActionType::Click, static_cast<int>(m_RewardVideoType), ADS_FAILED::None);
    } else if (action == 2) {
        Track(EAdsType::interstitial, EActionType::Click, static_cast<int>(m_InsertType), ADS_FAILED::None);
    }
}
