#pragma once
// Rewarded videos and interstitials for the game. A caller asks for a video of a placement
// and gets one completion call (true when the reward was earned); when no video can be
// shown the player sees a tip and the caller gets false at once. Every ad step is reported
// to the in-house tracker.
#include "frame/GameTimer.h"
#include "services/AdsTypes.h"

#include <functional>
#include <memory>

class AdsManager {
public:
    using RewardClose = std::function<void(bool)>;
    using Callback = std::function<void()>;
    // The tracker's TrackADS(event name, action, placement, failure reason).
    using Tracker = std::function<void(const std::string& eventName, EActionType action, int placement, ADS_FAILED reason)>;

    // Subscribes to the plugin's callbacks; once per process.
    static void Start();
    static void SetTracker(Tracker tracker);

    static bool ShowRewardAds(ERewardVideoType type, RewardClose onRewardClose, Callback onOpenMsg = nullptr);
    static bool ShowInterstitialAds(EInserType type, Callback onInsertClose);
    static float ADS_CD_INSERT();
    static bool IsPlayingInterstitialVideo() { return s_isPlayingInterstitialVideo; }

    // The plugin's callbacks.
    static void OnRewardAdsStart(const std::string& lockKey, int tag);
    static void OnRewardAdsClose(const std::string& lockKey, int tag);
    static void OnInserAdsStart();
    static void OnInserAdsClose();
    static void OnAdsClick(int action);

    static void Reset();

private:
    static void Track(EAdsType type, EActionType action, int placement, ADS_FAILED reason);
    static void ShowTip(const char* textId);

    static inline ERewardVideoType m_RewardVideoType = ERewardVideoType::GetAdsRewardInSkill1Money;
    static inline EInserType m_InsertType = EInserType::LevelUp;
    static inline RewardClose RewardCloseHandle;
    static inline Callback InsertCloseHandle;
    static inline bool s_isPlayingInterstitialVideo = false;
    static inline bool s_started = false;
    static std::unique_ptr<GameTimer> s_timeLastInsertAds;
};
