/*
 * Sets a player record to its starting values in layers: ClearMissionData covers the shop part,
 * ApplyDefaultValues calls it and adds the rest, and both SetDefaultData and Fresh build on that,
 * the first on an existing record, the second on a new one.
 */
#include "player/UserData.h"

#include "engine/store/KeyValueStore.h"
#include "player/UserDataStore.h"

void UserData::SetDefaultData(KeyValueStore& store) {
    ApplyDefaultValues();
    store.SetInt(UserDataStore::kKeyResetMark, 1);
}

void UserData::ClearMissionData() {
    goneCustomerCount = 0;
    totalExp = 0.0f;
    isOpenLannes = false;
    totalCoin = std::string("0");  // a plain literal assignment trips a false -Wrestrict in GCC 12
    sentedTaskKeys = std::vector<std::string>{};
}

UserData UserData::Fresh() {
    UserData record;
    record.ApplyDefaultValues();
    return record;
}

void UserData::ApplyDefaultValues() {
    ClearMissionData();
    gem = 0;
    cumulativeTime = 0.0f;
    cumulativeOpenEggNum = 0;
    isOpenGuide = true;
    lastLeaveDate = DateTimeText::MinDate();
    lastSignInDate = DateTimeText::MinDate();
    signInNum = 0;
    // A new player starts with 1, while a loaded record whose text lacks this key keeps the member
    // initialiser 0.
    welfareWatchAdsNum = 1;
    welfareCDTime = 0.0f;
    babyGameBallCDTime = 0.0f;
    isFirstEnterGame = true;
    isGetFirstFreeAd = false;
    isGetFirstFreeCard = false;
    removeAds = false;
    isOkGuideStep1 = false;
    isOkGuideStep2 = false;
    isOkGuideStep3 = false;
    isOkGuideStep4 = false;
    isOkGuideAllOK = false;
    isHireManager = false;
    hireManagerLv = -1.0f;
    condition_qiandao_num = 0;
    condition_lixian_num = 0;
    condition_shipin_num = 0;
    curMissionId = 1;
    maxMissionId = 1;
    // From here the lists exist but are empty, so they are saved as [] and not as null.
    missionClearDatas = std::vector<MissionClearData>{};
    customerCards = std::vector<CardStruct>{};
    roomDatas = std::vector<RoomData>{};
    curTasks = std::vector<std::string>{};
    babyGameBallNewGrade = 0.0f;
    visitorRateId = 0;
    visitorBuffTime = 0.0f;
    visitorBuffAllTime = 0.0f;
}
