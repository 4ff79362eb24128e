#pragma once
// The player state service: owns the live player record and the live coin amounts, exposes
// the record's fields (a few setters raise events, play sounds or save), keeps the temporary
// state of the three skills and computes the derived values the shop and panels need.
//
// The coin fields of the record are stale while the game runs: TotalCoin and TotalCoin_Gain
// are the live amounts, copied back into the record by UnInitData at every save.
#include "engine/scene/Vector3.h"
#include "frame/BaseSingleton.h"
#include "numbers/BigDecimal.h"
#include "player/SaveCodec.h"
#include "player/UserData.h"

#include <optional>
#include <string>
#include <vector>

struct CarrierLevelTemplate;

class UserDataManager : public BaseSingleton<UserDataManager> {
public:
    static constexpr const char* kSkillPaperTimer = "skill_paper";
    static constexpr const char* kSkillColaTimer = "skill_cola";
    static constexpr const char* kNoAdsKey = "NoAds";

    static constexpr const char* key_userData = "myUserData4";

    // Skill state, never saved: every run starts at 1 / 1 / false.
    float CoinSkillBuff = 1.0f;   // 2 while the double-coins skill runs
    float SpeedSkillBuff = 1.0f;  // 2 while the double-speed skill runs
    bool AddPeopleSkillBuff = false;  // the entrance clears it after the burst

    int FreeOpenEggNum = 1;
    int lottery10 = 0;
    bool IsFollowCameraInGuide = false;
    bool IsDragCamera = false;
    Vector3 MainCameraRotateData;  // the camera rig's rotation at start-up

    // Key and vector the record is saved with; the shell sets them from the settings
    // before Start.
    static void SetSaveCipher(SaveCipher cipher);

    // --- record operations ---
    // A fresh record (SetDefaultData), then the saved one if there is one.
    void Start();
    void LoadData();
    // Live coin amounts from the record; the card service builds its starting collection.
    void InitData();
    // Live coin amounts back into the record; the last-leave time becomes now.
    void UnInitData();
    // UnInitData, then the record into the store. False when it was not saved.
    bool SaveUserData();
    // Why the last SaveUserData failed; None after one that saved. StoreFailed leaves the
    // record pending in the store, which writes it at its next successful commit; any
    // other error means that record never reached the store.
    SaveError LastSaveError() const { return m_lastSaveError; }
    // The fresh values (kept: coins ever earned, shopping-area total); not saved.
    void ClearData();

    UserData& MyUserData() { return m_userData; }
    const UserData& MyUserData() const { return m_userData; }
    // Replaces the record, rebuilds the live coin amounts from it and saves at once.
    void SetMyUserData(UserData record);
    // The last-leave time the record had when this run loaded it. Every save moves the
    // record's own stamp to now (a diamond or welfare change saves during start-up), so
    // the time away is measured from this one.
    LocalDateTime LeaveDateAtStart() const { return m_leaveDateAtStart; }

    // --- properties with effects ---
    int Gem() const { return m_userData.gem; }
    void SetGem(int value);
    bool IsOpenLannes() const { return m_userData.isOpenLannes; }
    void SetIsOpenLannes(bool value);
    int WelfareWatchAdsNum() const { return m_userData.welfareWatchAdsNum; }
    void SetWelfareWatchAdsNum(int value);
    // Read: the opened rooms, filled with rooms "1" and "2" when absent or empty.
    std::vector<RoomData>& RoomDatas();
    void SetRoomDatas(std::vector<RoomData> value);
    int Condition_lixian_lv() const { return m_userData.condition_lixian_num; }
    void SetCondition_lixian_lv(int value);
    int Condition_rewardAd_num() const { return m_userData.condition_shipin_num; }
    void SetCondition_rewardAd_num(int value);
    bool IsHireManager() const { return m_userData.isHireManager; }
    void SetIsHireManager(bool value);
    float HireManagerLv() const { return m_userData.hireManagerLv; }
    void SetHireManagerLv(float value);
    float TotalGetCoinWithPig() const { return m_userData.totalGetCoinWithPig; }
    void SetTotalGetCoinWithPig(float value);

    // --- plain properties ---
    bool IsOpenGuide() const { return m_userData.isOpenGuide; }
    void SetIsOpenGuide(bool value) { m_userData.isOpenGuide = value; }
    int CumulativeOpenEggNum() const { return m_userData.cumulativeOpenEggNum; }
    void SetCumulativeOpenEggNum(int value) { m_userData.cumulativeOpenEggNum = value; }
    float CumulativeTime() const { return m_userData.cumulativeTime; }
    void SetCumulativeTime(float value) { m_userData.cumulativeTime = value; }
    std::optional<std::vector<CardStruct>>& CustomerCards() { return m_userData.customerCards; }
    void SetCustomerCards(std::optional<std::vector<CardStruct>> value) { m_userData.customerCards = std::move(value); }
    bool IsGetFirstFreeAd() const { return m_userData.isGetFirstFreeAd; }
    void SetIsGetFirstFreeAd(bool value) { m_userData.isGetFirstFreeAd = value; }
    bool IsFirstEnterGame() const { return m_userData.isFirstEnterGame; }
    void SetIsFirstEnterGame(bool value) { m_userData.isFirstEnterGame = value; }
    bool IsGetFirstFreeCard() const { return m_userData.isGetFirstFreeCard; }
    void SetIsGetFirstFreeCard(bool value) { m_userData.isGetFirstFreeCard = value; }
    bool IsOkGuideStep1() const { return m_userData.isOkGuideStep1; }
    void SetIsOkGuideStep1(bool value) { m_userData.isOkGuideStep1 = value; }
    bool IsOkGuideStep2() const { return m_userData.isOkGuideStep2; }
    void SetIsOkGuideStep2(bool value) { m_userData.isOkGuideStep2 = value; }
    bool IsOkGuideStep3() const { return m_userData.isOkGuideStep3; }
    void SetIsOkGuideStep3(bool value) { m_userData.isOkGuideStep3 = value; }
    bool IsOkGuideStep4() const { return m_userData.isOkGuideStep4; }
    void SetIsOkGuideStep4(bool value) { m_userData.isOkGuideStep4 = value; }
    bool IsGuideAllOK() const { return m_userData.isOkGuideAllOK; }
    void SetIsGuideAllOK(bool value) { m_userData.isOkGuideAllOK = value; }
    bool RemoveAd() const { return m_userData.removeAds; }
    void SetRemoveAd(bool value) { m_userData.removeAds = value; }
    LocalDateTime LastLeaveDate() const { return m_userData.lastLeaveDate; }
    void SetLastLeaveDate(LocalDateTime value) { m_userData.lastLeaveDate = value; }
    LocalDateTime LastSignInDate() const { return m_userData.lastSignInDate; }
    void SetLastSignInDate(LocalDateTime value) { m_userData.lastSignInDate = value; }
    float TotalExp() const { return m_userData.totalExp; }
    void SetTotalExp(float value) { m_userData.totalExp = value; }
    int Condition_qiandao_num() const { return m_userData.condition_qiandao_num; }
    void SetCondition_qiandao_num(int value) { m_userData.condition_qiandao_num = value; }
    int GoneCustomerCount() const { return m_userData.goneCustomerCount; }
    void SetGoneCustomerCount(int value) { m_userData.goneCustomerCount = value; }
    float WelfareCDTime() const { return m_userData.welfareCDTime; }
    void SetWelfareCDTime(float value) { m_userData.welfareCDTime = value; }
    float BabyGameBallCDTime() const { return m_userData.babyGameBallCDTime; }
    void SetBabyGameBallCDTime(float value) { m_userData.babyGameBallCDTime = value; }
    int CurRoomId() const { return m_userData.curMissionId; }
    void SetCurRoomId(int value) { m_userData.curMissionId = value; }
    int MaxMissionId() const { return m_userData.maxMissionId; }
    void SetMaxMissionId(int value) { m_userData.maxMissionId = value; }
    std::optional<std::vector<MissionClearData>>& MissionClearDatas() { return m_userData.missionClearDatas; }
    void SetMissionClearDatas(std::optional<std::vector<MissionClearData>> value) {
        m_userData.missionClearDatas = std::move(value);
    }
    std::optional<std::vector<std::string>>& CurTasks() { return m_userData.curTasks; }
    void SetCurTasks(std::optional<std::vector<std::string>> value) { m_userData.curTasks = std::move(value); }
    std::optional<std::vector<std::string>>& SentedTaskKeys() { return m_userData.sentedTaskKeys; }
    void SetSentedTaskKeys(std::optional<std::vector<std::string>> value) { m_userData.sentedTaskKeys = std::move(value); }
    float BabyGameBallNewGrade() const { return m_userData.babyGameBallNewGrade; }
    void SetBabyGameBallNewGrade(float value) { m_userData.babyGameBallNewGrade = value; }
    int VisitorRateId() const { return m_userData.visitorRateId; }
    void SetVisitorRateId(int value) { m_userData.visitorRateId = value; }
    float VisitorBuffTime() const { return m_userData.visitorBuffTime; }
    void SetVisitorBuffTime(float value) { m_userData.visitorBuffTime = value; }
    float VisitorBuffAllTime() const { return m_userData.visitorBuffAllTime; }
    void SetVisitorBuffAllTime(float value) { m_userData.visitorBuffAllTime = value; }
    const BigDecimal& TotalCoin() const { return m_totalCoin; }
    void SetTotalCoin(BigDecimal value) { m_totalCoin = std::move(value); }
    const BigDecimal& TotalCoin_Gain() const { return m_totalCoinGain; }
    void SetTotalCoin_Gain(BigDecimal value) { m_totalCoinGain = std::move(value); }

    // --- derived values ---
    // Most customers in the entrance line; the argument is not used.
    float GetlineCount(bool isNextOne = false) const;
    // Customers arriving per second: the active leaflet's rate, else the base rate.
    float GetlineRate(bool isNextOne = false) const;
    // Coins per second of the shopping area; 0 while it is closed.
    float GetBeverageIncomeSec();
    // The most minutes of absence offline earnings pay for.
    float OffLineTimeMins() const;

    // Appearance stage of a room for a price level (1 … 19; 1 again from 2500 on).
    int GetCurKey_CarrierLevelTemplate(int priceLv) const;
    int GetRoomModle_CarrierLevelTemplate(const CarrierLevelTemplate& row, int roomId) const;
    int GetRoomModle_CarrierLevelTemplate(int priceLv, int roomId) const;
    std::string GetRoomIcon_CarrierLevelTemplate(const CarrierLevelTemplate& row, int roomId) const;
    std::string GetRoomIcon_CarrierLevelTemplate(int priceLv, int roomId) const;

    // Tests and records in one call: false the first time for a key, true ever after.
    bool IsSentedTaskKeys(const std::string& taskKey);

    bool GetNoAds() const;
    bool IsOpenInterstitial() const { return false; }
    bool IsLessInterstitialCdVersion() const { return false; }

    // --- skills ---
    void UserSkill_AddPeople();
    void UserSkill_paper();
    void UserSkill_cola();

    // Back to the state of a new process: default record, zero coins, skills idle and
    // their timers gone (tests, restarts). The save cipher, a setting, is kept.
    static void ResetForTests();

private:
    friend class BaseSingleton<UserDataManager>;
    UserDataManager() = default;

    const CarrierLevelTemplate* StageRow(int priceLv) const;
    void ResetState();
    void StartTimedSkill(float& buff, int slot, float duration, const char* timerName);

    UserData m_userData;
    LocalDateTime m_leaveDateAtStart = DateTimeText::MinDate();
    SaveError m_lastSaveError = SaveError::None;
    BigDecimal m_totalCoin;
    BigDecimal m_totalCoinGain;

    static inline SaveCipher s_cipher;
};
