/*
 * Maps enumeration values to fixed strings, with one overload for each advertising enum, picked by
 * the argument's type. Each switch spells a member name out as a literal, so renaming a member in
 * the header leaves the returned text as it was until the literal is edited too. The overloads
 * keep no state, and a value without a case falls out of the switch to an empty string.
 */
#include "services/AdsTypes.h"

std::string ToString(EAdsType type) {
    switch (type) {
        case EAdsType::interstitial: return "interstitial";
        case EAdsType::rewardedVideo: return "rewardedVideo";
        case EAdsType::banner: return "banner";
    }
    // Reached only by a value that matches no enumerator, such as an integer 3 cast to EAdsType.
    return "";
}

std::string ToString(ERewardVideoType type) {
    switch (type) {
        case ERewardVideoType::GetAdsRewardInSkill1Money: return "GetAdsRewardInSkill1Money";
        case ERewardVideoType::GetAdsRewardInSkill2Speed: return "GetAdsRewardInSkill2Speed";
        case ERewardVideoType::GetAdsRewardInSkill3gain: return "GetAdsRewardInSkill3gain";
        case ERewardVideoType::GetAdsRewardInSkill4Addpeople: return "GetAdsRewardInSkill4Addpeople";
        case ERewardVideoType::GetAdsRewardInOffline: return "GetAdsRewardInOffline";
        case ERewardVideoType::GetAdsRewardInWelfare: return "GetAdsRewardInWelfare";
        case ERewardVideoType::GetAdsRewardInLeaflet: return "GetAdsRewardInLeaflet";
    }
    return "";
}

std::string ToString(EInserType type) {
    switch (type) {
        case EInserType::LevelUp: return "LevelUp";
        case EInserType::FromBack: return "FromBack";
        case EInserType::ChangeMission: return "ChangeMission";
        case EInserType::CloseTask: return "CloseTask";
        case EInserType::CloseBabyGame: return "CloseBabyGame";
    }
    return "";
}

// ADS_FAILED::None has its own text, so "None" stays distinct from the empty string given for an
// unlisted number.
std::string ToString(ADS_FAILED reason) {
    switch (reason) {
        case ADS_FAILED::None: return "None";
        case ADS_FAILED::NetworkNotReachable: return "NetworkNotReachable";
        case ADS_FAILED::NotReady: return "NotReady";
        case ADS_FAILED::UserCancel: return "UserCancel";
        case ADS_FAILED::Timeout: return "Timeout";
        case ADS_FAILED::Cooldown: return "Cooldown";
    }
    return "";
}

std::string ToString(EActionType action) {
    switch (action) {
        case EActionType::Play: return "Play";
        case EActionType::Finish: return "Finish";
        case EActionType::Fail: return "Fail";
        case EActionType::Click: return "Click";
    }
    return "";
}
