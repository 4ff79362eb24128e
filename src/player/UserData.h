#pragma once
// The player record: all progress of a player, saved as one JSON text (UserDataJson).
// Member initialisers are the values a loaded record keeps for keys missing from its
// saved text; a new player's record gets SetDefaultData on top. Coin amounts are decimal
// numerals held as text; the live amounts belong to the player state service.
// Fields are declared in the order of the keys of the saved text.
#include "player/CardStruct.h"
#include "player/DateTimeText.h"
#include "player/MissionClearData.h"
#include "player/RoomData.h"

#include <optional>
#include <string>
#include <vector>

class KeyValueStore;

struct UserData {
    std::string totalCoin = "0";
    std::string totalCoin_gain = "0";
    float totalExp = 0.0f;
    int gem = 0;
    float cumulativeTime = 0.0f;
    int cumulativeOpenEggNum = 0;
    bool isOpenGuide = true;
    LocalDateTime lastLeaveDate = DateTimeText::MinDate();
    LocalDateTime lastSignInDate = DateTimeText::MinDate();
    int signInNum = 0;
    int welfareWatchAdsNum = 0;
    float welfareCDTime = 0.0f;
    float babyGameBallCDTime = 0.0f;
    bool isFirstEnterGame = true;
    bool isGetFirstFreeAd = false;
    bool isGetFirstFreeCard = false;
    bool removeAds = false;
    bool isOkGuideStep1 = false;
    bool isOkGuideStep2 = false;
    bool isOkGuideStep3 = false;
    bool isOkGuideStep4 = false;
    bool isOkGuideAllOK = false;
    bool isHireManager = false;
    float hireManagerLv = -1.0f;  // a whole number; -1 = no manager
    int goneCustomerCount = 0;
    int condition_qiandao_num = 0;
    int condition_lixian_num = 0;
    int condition_shipin_num = 0;
    int curMissionId = 1;
    int maxMissionId = 1;
    // Lists are absent (nullopt, saved as null) until something creates them.
    std::optional<std::vector<MissionClearData>> missionClearDatas;
    std::optional<std::vector<CardStruct>> customerCards;
    std::optional<std::vector<RoomData>> roomDatas;
    std::optional<std::vector<std::string>> curTasks;
    std::optional<std::vector<std::string>> sentedTaskKeys;
    float babyGameBallNewGrade = 0.0f;
    int visitorRateId = 0;
    float visitorBuffTime = 0.0f;
    float visitorBuffAllTime = 0.0f;
    float totalGetCoinWithPig = 0.0f;
    bool isOpenLannes = false;

    // A new player's values, except that totalCoin_gain and totalGetCoinWithPig are kept;
    // records the reset as 1 under "QZ_LEVEL" in the store.
    void SetDefaultData(KeyValueStore& store);
    // The part of the defaults that a reset of the shop clears.
    void ClearMissionData();

    // A new player's record without touching any store (tools, tests, benchmarks).
    static UserData Fresh();

    bool operator==(const UserData&) const = default;

private:
    void ApplyDefaultValues();
};
