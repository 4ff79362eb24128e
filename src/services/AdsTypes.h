#pragma once
// Advertising enumerations. Their numbers and member names are part of the tracking
// format: the member name is what the tracker receives.
#include <string>

enum class EAdsType { interstitial = 0, rewardedVideo = 1, banner = 2 };
enum class EActionType { Play = 1, Finish = 2, Fail = 3, Click = 4 };
enum class ERewardVideoType {
    GetAdsRewardInSkill1Money = 1,
    GetAdsRewardInSkill2Speed = 2,
    GetAdsRewardInSkill3gain = 3,
    GetAdsRewardInSkill4Addpeople = 4,
    GetAdsRewardInOffline = 5,
    GetAdsRewardInWelfare = 6,
    GetAdsRewardInLeaflet = 7,
};
enum class EInserType { LevelUp = 1, FromBack = 2, ChangeMission = 3, CloseTask = 4, CloseBabyGame = 5 };
enum class ADS_FAILED { None = 0, NetworkNotReachable = 1, NotReady = 2, UserCancel = 3, Timeout = 4, Cooldown = 5 };

std::string ToString(EAdsType type);
std::string ToString(ERewardVideoType type);
std::string ToString(EInserType type);
std::string ToString(ADS_FAILED reason);
std::string ToString(EActionType action);
