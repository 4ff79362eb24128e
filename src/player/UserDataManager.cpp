/*
 * Keeps one live player record and moves it between the key-value store and the running game.
 * Start builds a default record, loads the saved one over it, and InitData repairs it and parses
 * the coin texts into two live BigDecimal amounts. Saving runs the other way: UnInitData writes
 * those amounts and the current time into the record before it is stored. Setters change the
 * record in memory, and some also save, raise events or request the task red dot. The rest derives
 * values from the record and the config tables, and runs the timed skills through named timers.
 */
#include "player/UserDataManager.h"

#include "config/CarrierLevelTemplate.h"
#include "config/GlobalTemplate.h"
#include "config/MissionTemplate.h"
#include "config/PreachTemplate.h"
#include "engine/core/Debuger.h"
#include "engine/core/GameClock.h"
#include "engine/store/KeyValueStore.h"
#include "frame/EventMgr.h"
#include "frame/EventUtil.h"
#include "frame/Timer.h"
#include "platform/Common.h"
#include "player/CardManager.h"
#include "player/OfflineEarnings.h"
#include "player/SkillEnum.h"
#include "player/TaskRedDot.h"
#include "player/UserDataCheck.h"
#include "player/UserDataStore.h"

#include <algorithm>
#include <chrono>
#include <climits>

namespace {

// A missing row is logged and counts as 0, so a lookup never fails for the caller: without
// "classify_max", for example, GetlineCount returns 0.
float GlobalValue(const char* key) {
    const GlobalTemplate* row = GlobalTemplate::Tem(key);
    if (!row) {
        Debuger::LogError(std::string("GlobalTemplate has no row ") + key);
        return 0.0f;
    }
    return row->goobal_num;
}

}  // namespace

// Each load and save builds its store object with the cipher held at that moment, so this has to
// be called before Start for the saved record to be read with it.
void UserDataManager::SetSaveCipher(SaveCipher cipher) { s_cipher = std::move(cipher); }

// --- record operations ---

void UserDataManager::Start() {
    m_lastSaveError = SaveError::None;
    m_userData = UserData();
    m_userData.SetDefaultData(KeyValueStore::Shared());
    LoadData();
}

void UserDataManager::LoadData() {
    UserDataStore store(KeyValueStore::Shared(), s_cipher);
    store.Load(m_userData);  // an unreadable save is kept aside and the fresh record stays
    // Has to be taken before anything saves, because UnInitData overwrites lastLeaveDate with the
    // current time.
    m_leaveDateAtStart = m_userData.lastLeaveDate;
    InitData();
}

// Replaces both live amounts with the record's texts. Called in mid-game, it would drop coins
// gained since the last UnInitData.
void UserDataManager::InitData() {
    // A record from outside (an assigned one) may hold values the game cannot work with,
    // such as a coin text that is no number; the loader's own checks repair them here too.
    for (const std::string& repair : UserDataCheck::Repair(m_userData)) Debuger::LogError("save: " + repair);
    m_totalCoin = BigDecimal(m_userData.totalCoin);
    m_totalCoinGain = BigDecimal(m_userData.totalCoin_gain);
    CardManager::instance().Init();
}

void UserDataManager::UnInitData() {
    m_userData.totalCoin = m_totalCoin.GetValue();
    m_userData.totalCoin_gain = m_totalCoinGain.GetValue();
    // Whole seconds: the saved text holds no fractions, so the live record matches a reload.
    m_userData.lastLeaveDate =
        std::chrono::floor<std::chrono::seconds>(DateTimeText::FromSystemTime(GameClock::Now()));
}

// The copy back comes first; otherwise the store would get the coin amounts of the previous save.
bool UserDataManager::SaveUserData() {
    UnInitData();
    UserDataStore store(KeyValueStore::Shared(), s_cipher);
    return store.Save(m_userData, &m_lastSaveError);
}

void UserDataManager::ClearData() {
    m_userData.SetDefaultData(KeyValueStore::Shared());
    // The live amounts are reset along with the record, since the next save would otherwise copy
    // the old coins back into it. Nothing is stored here.
    m_totalCoin = BigDecimal("0");
    m_totalCoinGain = BigDecimal("0");
}

void UserDataManager::SetMyUserData(UserData record) {
    m_userData = std::move(record);
    // Saving writes the live amounts into the record; without this the new record's coins
    // would be replaced by the old record's.
    InitData();
    SaveUserData();
}

// --- properties with effects ---

void UserDataManager::SetGem(int value) {
    const int old = m_userData.gem;
    if (value > old && !m_userData.isFirstEnterGame) {
        Common::PlaySoundEffect("Common:sound_diamonds");
        // Subtracted in 64 bits because the difference can exceed an int: from -1 to 2147483647 it
        // is 2147483648, which is then capped at INT_MAX for the event.
        const long long increase = static_cast<long long>(value) - old;
        EventMgr::Notify(EventUtil::onShowMoneyVFX, 2, static_cast<int>(std::min<long long>(increase, INT_MAX)));
    }
    // Stored before onCoinChanged, so its listeners read the new count, while onShowMoneyVFX goes
    // out with the old one still in place.
    m_userData.gem = value;
    EventMgr::Notify(EventUtil::onCoinChanged);
    SaveUserData();
}

void UserDataManager::SetIsOpenLannes(bool value) {
    m_userData.isOpenLannes = value;
    EventMgr::Notify(EventUtil::onOpenScenePart);
}

void UserDataManager::SetWelfareWatchAdsNum(int value) {
    m_userData.welfareWatchAdsNum = value;
    SaveUserData();
}

// Returns the record's own vector, so edits through the reference go straight into the record, but
// they skip the red dot request that SetRoomDatas makes.
std::vector<RoomData>& UserDataManager::RoomDatas() {
    auto& rooms = m_userData.roomDatas;
    if (!rooms || rooms->empty()) {
        rooms = std::vector<RoomData>{};
        for (const char* key : {"1", "2"}) {
            RoomData room;
            // A room whose row is missing is still added, with its default id, so the list always
            // ends up with two entries.
            if (const MissionTemplate* row = MissionTemplate::Tem(key)) room.id = row->key;
            else Debuger::LogError(std::string("MissionTemplate has no row ") + key);
            rooms->push_back(room);
        }
    }
    return *rooms;
}

void UserDataManager::SetRoomDatas(std::vector<RoomData> value) {
    m_userData.roomDatas = std::move(value);
    TaskRedDot::Request();
}

// Lands in condition_lixian_num, despite the "lv" in the setter's name. Like the other red dot
// setters below, it does not save; the value reaches the store with the next save.
void UserDataManager::SetCondition_lixian_lv(int value) {
    m_userData.condition_lixian_num = value;
    TaskRedDot::Request();
}

void UserDataManager::SetCondition_rewardAd_num(int value) {
    m_userData.condition_shipin_num = value;
    TaskRedDot::Request();
}

void UserDataManager::SetIsHireManager(bool value) {
    m_userData.isHireManager = value;
    TaskRedDot::Request();
}

void UserDataManager::SetHireManagerLv(float value) {
    m_userData.hireManagerLv = value;
    TaskRedDot::Request();
}

void UserDataManager::SetTotalGetCoinWithPig(float value) {
    m_userData.totalGetCoinWithPig = value;
    TaskRedDot::Request();
}

// --- derived values ---

float UserDataManager::GetlineCount(bool) const { return GlobalValue("classify_max"); }

float UserDataManager::GetlineRate(bool) const {
    // Id 0 means no leaflet is active.
    if (m_userData.visitorRateId != 0) {
        if (const PreachTemplate* row = PreachTemplate::Tem(m_userData.visitorRateId)) return row->custom_rate;
        // Only existing leaflets are stored; a foreign id falls back to the base rate.
        Debuger::LogWarning("no leaflet " + std::to_string(m_userData.visitorRateId) + "; the base arrival rate applies");
    }
    return GlobalValue("visitor_rate");
}

float UserDataManager::GetBeverageIncomeSec() {
    if (!m_userData.isOpenLannes) return 0.0f;
    CardManager& cards = CardManager::instance();
    const double shopIncome = cards.GetIncomeSec();
    const double bonus = cards.GetCardBuffValue(CardBuff::buff10);
    // The bonus applies to the fixed part too. With a shop income of 100, factors 0.5 and 10 and a
    // bonus of 0.2, the result is (50 + 10) * 1.2 = 72.
    return static_cast<float>((shopIncome * GlobalValue("lannes_para01") + GlobalValue("lannes_para02")) * (1.0 + bonus));
}

float UserDataManager::OffLineTimeMins() const {
    return OfflineEarnings::LimitMinutes(m_userData.isHireManager, m_userData.hireManagerLv);
}

// Finds the first row whose level lies above priceLv and returns the key before it, so rows must
// be sorted by rising level and have consecutive keys. If keys 1, 2 and 3 had levels 0, 25 and 50,
// price level 25 would stop at key 3 and give stage 2: reaching a threshold already counts.
int UserDataManager::GetCurKey_CarrierLevelTemplate(int priceLv) const {
    for (const CarrierLevelTemplate* row : CarrierLevelTemplate::Dic().Rows()) {
        if (row->level > priceLv) {
            bool ok = false;
            int key = 0;
            try {
                // std::stoi throws when the text has no leading number or the number does not fit
                // an int; both cases end in stage 1.
                key = std::stoi(row->key);
                ok = true;
            } catch (...) {
            }
            if (ok) return key - 1;
            Debuger::LogError("CarrierLevelTemplate key is no number: " + row->key);
            return 1;
        }
    }
    // From the last threshold on (2500): the last stage. Falling back to the first one
    // would show a room at its top level with its first look again.
    const auto& rows = CarrierLevelTemplate::Dic().Rows();
    if (rows.empty()) return 1;
    try {
        return std::stoi(rows.back()->key);
    } catch (...) {
        Debuger::LogError("CarrierLevelTemplate key is no number: " + rows.back()->key);
        return 1;
    }
}

// Can be null when the table has no row for the computed key, so both callers check it and fall
// back to model 1 or an empty icon name.
const CarrierLevelTemplate* UserDataManager::StageRow(int priceLv) const {
    return CarrierLevelTemplate::Tem(GetCurKey_CarrierLevelTemplate(priceLv));
}

// Only rooms 1 to 5 are looked up in the row; any other id gets model 1.
int UserDataManager::GetRoomModle_CarrierLevelTemplate(const CarrierLevelTemplate& row, int roomId) const {
    if (roomId < 1 || roomId > 5) return 1;
    return row.Modle(roomId);
}

int UserDataManager::GetRoomModle_CarrierLevelTemplate(int priceLv, int roomId) const {
    const CarrierLevelTemplate* row = StageRow(priceLv);
    return row ? GetRoomModle_CarrierLevelTemplate(*row, roomId) : 1;
}

std::string UserDataManager::GetRoomIcon_CarrierLevelTemplate(const CarrierLevelTemplate& row, int roomId) const {
    if (roomId < 1 || roomId > 5) return "";
    return row.Icon(roomId);
}

std::string UserDataManager::GetRoomIcon_CarrierLevelTemplate(int priceLv, int roomId) const {
    const CarrierLevelTemplate* row = StageRow(priceLv);
    return row ? GetRoomIcon_CarrierLevelTemplate(*row, roomId) : std::string();
}

// A query that changes the record: an unknown key is added at once, so a caller that only wants to
// look must read SentedTaskKeys instead. The addition is not saved here.
bool UserDataManager::IsSentedTaskKeys(const std::string& taskKey) {
    auto& keys = m_userData.sentedTaskKeys;
    if (!keys) keys = std::vector<std::string>{};
    if (std::find(keys->begin(), keys->end(), taskKey) != keys->end()) return true;
    keys->push_back(taskKey);
    return false;
}

// Read from the store under its own key on each call, not from the record; only the value 1 counts
// as true.
bool UserDataManager::GetNoAds() const { return KeyValueStore::Shared().GetInt(kNoAdsKey, 0) == 1; }

// --- skills ---

void UserDataManager::UserSkill_AddPeople() {
    // Sent with duration 0 because this skill has no timer: the flag stays set until other code
    // clears it.
    EventMgr::Notify(EventUtil::onUseSkill, SkillSlot::AddPeople, 0.0f);
    AddPeopleSkillBuff = true;
}

void UserDataManager::UserSkill_paper() {
    // The exact float comparison works because the skill code here only assigns 1.0 and 2.0, which
    // a float holds exactly.
    if (CoinSkillBuff != 1.0f) return;  // running: neither restarted nor extended
    StartTimedSkill(CoinSkillBuff, SkillSlot::Coin, CardManager::instance().GetCardBuffValue(CardBuff::buff8),
                    kSkillPaperTimer);
}

void UserDataManager::UserSkill_cola() {
    if (SpeedSkillBuff != 1.0f) return;
    StartTimedSkill(SpeedSkillBuff, SkillSlot::Speed, CardManager::instance().GetCardBuffValue(CardBuff::buff9),
                    kSkillColaTimer);
}

// The timer callback keeps a reference to buff, so pass only a member of this singleton, never a
// local variable.
void UserDataManager::StartTimedSkill(float& buff, int slot, float duration, const char* timerName) {
    buff = 2.0f;
    EventMgr::Notify(EventUtil::onUseSkill, slot, duration);
    Timer::AddTimer(duration, false, 1, std::string(timerName), [&buff, slot] {
        // Back to 1 before the end event, so a listener may start the same skill again and pass
        // the running check.
        buff = 1.0f;
        EventMgr::Notify(EventUtil::onUseSkillEnd, slot);
    });
}

// --- tests ---

void UserDataManager::ResetState() {
    // Timers go first: one left over would later set its buff back to 1 and cut short a skill
    // started after the reset.
    for (const char* name : {kSkillPaperTimer, kSkillColaTimer}) {
        if (Timer::GetIsExistTimer(name)) Timer::DestroyTimer(std::string(name));
    }
    m_userData = UserData::Fresh();
    m_leaveDateAtStart = DateTimeText::MinDate();
    m_lastSaveError = SaveError::None;
    m_totalCoin = BigDecimal("0");
    m_totalCoinGain = BigDecimal("0");
    CoinSkillBuff = 1.0f;
    SpeedSkillBuff = 1.0f;
    AddPeopleSkillBuff = false;
    FreeOpenEggNum = 1;
    lottery10 = 0;
    IsFollowCameraInGuide = false;
    IsDragCamera = false;
    MainCameraRotateData = Vector3();
}

void UserDataManager::ResetForTests() { instance().ResetState(); }
