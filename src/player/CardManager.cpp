/*
 * Turns the player's cards into prices, service times and income. The owned cards live in the
 * UserDataManager record, while FluidTemplate rows say what a card does at each level. Draws add
 * chips, chips buy levels, and the level picks the entry of the row that GetCardBuffValue,
 * GetTotalIncome and GetAnimationTimeAll work with. Room profit is built from that price and time,
 * and the sums per second and the offline reward are built from the profit.
 */
#include "player/CardManager.h"

#include "config/CarrierPriceUpTemplate.h"
#include "config/FluidTemplate.h"
#include "config/Localization.h"
#include "config/MainPriceTemplate.h"
#include "config/MainSpeedTemplate.h"
#include "engine/core/Debuger.h"
#include "engine/core/Random.h"
#include "numbers/FloatText.h"
#include "numbers/GameCommon.h"
#include "player/OfflineEarnings.h"
#include "player/RoomData.h"
#include "player/TaskRedDot.h"
#include "player/UserDataManager.h"

#include <algorithm>
#include <charconv>

namespace {

constexpr int kRareCustomerType = 1;     // effect_type of the rare pets
constexpr int kCustomerSpeedType = 2;    // effect_type of a customer's own speed bonus
constexpr int kCardKeyThreshold = 100;   // keys above it are cards that can be drawn
constexpr int kLastRoomArea = 5;         // effect_area 1–5 is a room; above it no room is needed

// Creates the record's list when it is absent, so callers can take a reference without testing the
// optional. Adding to the list may move its elements, which ends the life of pointers from
// GetCardById.
std::vector<CardStruct>& Cards() {
    auto& cards = UserDataManager::instance().CustomerCards();
    if (!cards) cards = std::vector<CardStruct>{};
    return *cards;
}

// Empty text gives no entries at all, which IsCollectCardAllById reads as a card that cannot be
// levelled.
std::vector<std::string> Entries(const std::string& list) {
    if (list.empty()) return {};
    return GameCommon::StringToList_comma(list);
}

}  // namespace

// The whole text must be one int: "1002" passes, while "", "12a" and a number too big for int
// fail. A failure returns 0, so ok is what tells it from a real 0.
int CardManager::ParseKey(const std::string& key, bool* ok) {
    int value = 0;
    const char* end = key.data() + key.size();
    auto [ptr, ec] = std::from_chars(key.data(), end, value);
    *ok = !key.empty() && ec == std::errc() && ptr == end;
    return *ok ? value : 0;
}

// --- collection ---

void CardManager::Init() {
    auto& cards = UserDataManager::instance().CustomerCards();
    // A list that already holds cards is left alone, so calling this for an existing player keeps
    // levels and chips.
    if (cards && !cards->empty()) return;
    cards = std::vector<CardStruct>{};
    for (int id = 1; id <= kOrdinaryCustomerCount; ++id) cards->push_back(NewCard(id, true));
}

CardStruct CardManager::NewCard(int id, bool isDefault) const {
    CardStruct card;
    card.Id = id;
    card.Exp = 0;
    card.Level = 0;
    card.IsDefault = isDefault;
    return card;
}

std::string CardManager::GetCustomerCardWithLottery() {
    const auto& rows = FluidTemplate::Dic().Rows();
    const int rowCount = static_cast<int>(rows.size());
    // With eight rows or fewer there is nothing behind the ordinary types, and the random range
    // below would be empty.
    if (rowCount <= kOrdinaryCustomerCount) return "";
    const int builtRooms = static_cast<int>(UserDataManager::instance().RoomDatas().size());
    for (int attempt = 0; attempt < kDrawAttempts; ++attempt) {
        // Row indexes start at 0, so starting at 8 skips the eight leading rows. The upper bound
        // has to be exclusive, since rowCount itself is no valid index.
        const FluidTemplate* row = rows[static_cast<std::size_t>(Random::Range(kOrdinaryCustomerCount, rowCount))];
        Debuger::Log("<color=#00FF00>中奖了:</color> <color=#F020F0>" + row->key + "</color>\n");
        bool ok = false;
        const int key = ParseKey(row->key, &ok);
        if (!ok || key <= kCardKeyThreshold) continue;
        // An area from 1 to 5 needs at least that many built rooms: area 3 is refused with two
        // rooms and accepted with three. A refused row costs one attempt and the loop draws again.
        if (row->effect_area > kLastRoomArea || builtRooms >= row->effect_area) {
            RecordCardChip(row->key);
            return row->key;
        }
    }
    // The attempts ran out, so no chip has been recorded either.
    return "";
}

void CardManager::RecordCardChip(const std::string& key) {
    bool ok = false;
    const int id = ParseKey(key, &ok);
    if (!ok) {
        Debuger::LogError("RecordCardChip: no card key \"" + key + "\"");
        return;
    }
    // A card already in the list only gains a chip. The pointer is used up before the push_back
    // further down, which could invalidate it.
    if (CardStruct* card = GetCardById(id)) {
        AddChip(*card);
        return;
    }
    // The first chip creates the entry at level 0, so the card is listed but IsGetCard still
    // denies it until a level is bought.
    CardStruct card = NewCard(id, false);
    card.Exp = 1;
    Cards().push_back(card);
    TaskRedDot::Request();
}

void CardManager::AddChip(CardStruct& card) const { card.Exp += 1; }

// Buys at most one level per call, so a caller with chips for several levels has to call again.
// With needs "1,2,4", level_max 3, level 1 and 3 chips, entry 1 asks for 2: the card reaches level
// 2 and keeps 1 chip.
bool CardManager::IsCollectCardAllById(int cardId) {
    CardStruct* card = GetCardById(cardId);
    const FluidTemplate* row = FluidTemplate::Tem(cardId);
    if (!card || !row) return false;
    const std::vector<std::string> needs = Entries(row->chip_levelup_need_num);
    // Either limit can end the levels: level_max, or a list of needs that is shorter than it.
    const int top = std::min(row->level_max, static_cast<int>(needs.size()));
    if (card->Level >= top) return false;  // chips keep counting, the level stays
    const int index = std::clamp(std::min(row->level_max - 1, card->Level), 0, static_cast<int>(needs.size()) - 1);
    bool ok = false;
    const int need = ParseKey(needs[static_cast<std::size_t>(index)], &ok);
    if (!ok) {
        Debuger::LogError("card " + row->key + ": chip need \"" + needs[static_cast<std::size_t>(index)] + "\" is no number");
        return false;
    }
    // Nothing has been changed up to here, so every refusal leaves both chips and level as they
    // were.
    if (card->Exp < need) return false;
    card->Level = std::min(row->level_max, card->Level + 1);
    card->Exp -= need;
    return true;
}

bool CardManager::IsGetCard(const std::string& key) {
    bool ok = false;
    const int id = ParseKey(key, &ok);
    const CardStruct* card = ok ? GetCardById(id) : nullptr;
    // Chips alone do not count as owning a card. The starting types count even at level 0.
    return card && (card->Level > 0 || card->IsDefault);
}

int CardManager::GetCardNum() {
    const auto& cards = Cards();
    // Cards with chips but no level yet are counted too; only the starting types are left out.
    return static_cast<int>(std::count_if(cards.begin(), cards.end(), [](const CardStruct& c) { return !c.IsDefault; }));
}

CardStruct* CardManager::GetCardById(int id) {
    auto& cards = Cards();
    auto it = std::find_if(cards.begin(), cards.end(), [id](const CardStruct& c) { return c.Id == id; });
    return it == cards.end() ? nullptr : &*it;
}

int CardManager::LevelOf(int cardId) {
    const CardStruct* card = GetCardById(cardId);
    return card ? card->Level : 0;
}

// --- buffs ---

std::string CardManager::GetBuffDes(CardBuff buff) const { return Localization::Get(6100 + static_cast<int>(buff)); }

// The level is used directly as the index, so entry 0 is the value at level 0, which is also what
// a card the player lacks gets. With entries 0, 5, 10, level 2 gives 10 and so does level 7.
float CardManager::EffectValue(const FluidTemplate& row, int level) {
    const std::vector<FluidTemplate::EffectEntry>& values = row.effect_entries;
    if (values.empty()) return 0.0f;
    // A saved level past the list (the list ends at the top level) keeps the top value.
    const int index = std::clamp(level, 0, static_cast<int>(values.size()) - 1);
    const FluidTemplate::EffectEntry& entry = values[static_cast<std::size_t>(index)];
    // An entry without a number is logged and gives no bonus, so prices and times can still be
    // worked out.
    if (!entry.value) {
        Debuger::LogError("card " + row.key + ": effect value \"" + entry.text + "\" is no number");
        return 0.0f;
    }
    return *entry.value;
}

namespace {

// The fixed card of a shop-wide bonus, 0 for a kind without one.
int ShopWideCard(CardBuff buff) {
    switch (buff) {
        case CardBuff::buff6: return 1018;
        case CardBuff::buff7: return 1019;
        case CardBuff::buff8: return 1020;
        case CardBuff::buff9: return 1021;
        case CardBuff::buff10: return 1016;
        case CardBuff::buff11: return 1017;
        default: return 0;
    }
}

}  // namespace

const CardManager::BuffRows& CardManager::BonusRows() {
    const auto& rows = FluidTemplate::Dic().Rows();
    // The table is recognised by the address and count of its rows; while both match, the rows
    // found earlier are reused.
    if (m_buffRows.tableRows == rows.data() && m_buffRows.tableCount == rows.size()) return m_buffRows;
    BuffRows made;
    made.tableRows = rows.data();
    made.tableCount = rows.size();
    for (const FluidTemplate* row : rows) {
        // Rows outside the 16 by 16 grid are left out here, and GetCardBuffValue searches the
        // table itself for them.
        if (row->effect_type < 0 || row->effect_type >= BuffRows::kKinds || row->effect_area < 0 ||
            row->effect_area >= BuffRows::kAreas) {
            continue;
        }
        // The grid is stored flat: kind 5 in area 3 sits at 5 * 16 + 3 = 83. A later row of the
        // same kind and area overwrites the earlier one, so the last row wins.
        BuffRows::Found& found = made.byKindAndArea[static_cast<std::size_t>(row->effect_type * BuffRows::kAreas + row->effect_area)];
        found.row = row;
        found.cardId = ParseKey(row->key, &found.keyIsNumber);
    }
    for (int kind = 0; kind < BuffRows::kKinds; ++kind) {
        if (const int id = ShopWideCard(static_cast<CardBuff>(kind))) made.shopWide[static_cast<std::size_t>(kind)] = FluidTemplate::Tem(id);
    }
    // Stored only once complete, so the member never holds a half-filled grid.
    m_buffRows = made;
    return m_buffRows;
}

float CardManager::GetCardBuffValue(CardBuff buff, int roomId) {
    const int kind = static_cast<int>(buff);
    BuffRows::Found found;
    if (kind >= 0 && kind < BuffRows::kKinds && roomId >= 0 && roomId < BuffRows::kAreas) {
        found = BonusRows().byKindAndArea[static_cast<std::size_t>(kind * BuffRows::kAreas + roomId)];
    } else {
        // Outside the grid the whole table is searched. The loop runs on after a match to keep the
        // same last-row-wins rule.
        for (const FluidTemplate* row : FluidTemplate::Dic().Rows()) {
            if (row->effect_type == kind && row->effect_area == roomId) found.row = row;
        }
        if (found.row) found.cardId = ParseKey(found.row->key, &found.keyIsNumber);
    }
    if (!found.row) return 0.0f;
    // Entries are percentages and callers want fractions: 25 becomes 0.25. Only the row is cached,
    // while the level is read at each call, so a level-up takes effect at once.
    const float value = EffectValue(*found.row, found.keyIsNumber ? LevelOf(found.cardId) : 0) / 100.0f;
    // Other kinds asked for with a room are only logged; their value is still returned.
    if (buff != CardBuff::buff3 && buff != CardBuff::buff4 && buff != CardBuff::buff5) {
        Debuger::LogError("buff 获取途径似乎有点问题~");
    }
    return value;
}

float CardManager::GetCardBuffValue(CardBuff buff) {
    const int id = ShopWideCard(buff);
    if (id == 0) return 0.0f;
    // ShopWideCard gives an id for kinds 6 to 11 only, so the index is within the array here.
    const FluidTemplate* row = BonusRows().shopWide[static_cast<std::size_t>(buff)];
    if (!row) return 0.0f;
    // buff7 counts people, so 3 stays 3. The other kinds turn a percentage into a fraction, 50
    // into 0.5.
    const float divisor = buff == CardBuff::buff7 ? 1.0f : 100.0f;
    return EffectValue(*row, LevelOf(id)) / divisor;
}

int CardManager::GetCardId_people_byRoomID(int roomId) const {
    // Rooms 1 to 4 map to the entries in order, so room 4 gives 1014. Room 5 has no entry and gets
    // 0.
    if (roomId >= 1 && roomId <= static_cast<int>(m_peopleCards.size())) return m_peopleCards[static_cast<std::size_t>(roomId - 1)];
    return 0;
}

bool CardManager::IsPeopleCard(int cardId) const {
    return std::find(m_peopleCards.begin(), m_peopleCards.end(), cardId) != m_peopleCards.end();
}

int CardManager::GetRandomCustomeId() {
    const auto& cards = UserDataManager::instance().CustomerCards();
    if (!cards || cards->empty()) return 1;
    const int count = static_cast<int>(cards->size());
    for (int attempt = 0; attempt < kCustomerAttempts; ++attempt) {
        const CardStruct& card = (*cards)[static_cast<std::size_t>(Random::Range(0, count))];
        const bool customerType = card.Id < 1000;
        // An id below 1000 may arrive once it has a level or is a starting type. Higher ids are in
        // the same list but pass only when marked default, so drawn bonus cards do not walk in as
        // customers.
        if (customerType ? (card.Level > 0 || card.IsDefault) : card.IsDefault) return card.Id;
    }
    // Type 1 is the fallback when no pick was acceptable, so the caller still gets a customer.
    return 1;
}

// --- economy ---

const RoomData* CardManager::Room(int roomId) {
    if (roomId < 1 || roomId > 5) return nullptr;
    const auto& rooms = UserDataManager::instance().RoomDatas();
    // Rooms are stored in order, so the length of the list tells whether a room is built.
    if (roomId > static_cast<int>(rooms.size())) return nullptr;
    return &rooms[static_cast<std::size_t>(roomId - 1)];
}

float CardManager::BasePrice(int roomId, int priceLv) {
    if (roomId < 1 || roomId > 5) return 0.0f;
    if (priceLv <= MainPriceTemplate::kLastLevel) {
        // Table keys are the level plus 1000: level 7 reads row 1007.
        const MainPriceTemplate* row = MainPriceTemplate::Tem(priceLv + 1000);
        if (!row) {
            Debuger::LogError("no price row for room " + std::to_string(roomId) + " at level " + std::to_string(priceLv));
            return 0.0f;
        }
        return row->Price(roomId);
    }
    // Past the table: the unrounded rule on level + 1, times the stage multiplier.
    const MainPriceRule* rule = MainPriceRule::Of(roomId);
    const CarrierPriceUpTemplate* stage = CarrierPriceUpTemplate::StageOf(priceLv);
    if (!rule || !stage) return 0.0f;
    const float a = static_cast<float>(rule->S);
    const float b = static_cast<float>(rule->B);
    // With S = 10, B = 5 and a multiplier of 2, level 120 gives (10 * 121 + 5) * 2 = 2430.
    return (a * static_cast<float>(priceLv + 1) + b) * stage->Parameter(roomId);
}

// The bonuses multiply rather than add up. A base of 100 with a customer entry of 20, a room bonus
// of 0.1 and CoinSkillBuff 2 gives 100 * 1.2 * 1.1 * 2 = 264.
float CardManager::GetTotalIncome(int roomId, const std::string& customerId) {
    const RoomData* room = Room(roomId);
    if (!room) return 0.0f;
    float price = BasePrice(roomId, room->main_price_lv);
    if (const FluidTemplate* customer = FluidTemplate::Tem(customerId); customer && customer->effect_type == kRareCustomerType) {
        bool ok = false;
        const int id = ParseKey(customer->key, &ok);
        price *= 1.0f + EffectValue(*customer, ok ? LevelOf(id) : 0) / 100.0f;
    }
    price *= 1.0f + GetCardBuffValue(CardBuff::buff5, roomId);
    return price * UserDataManager::instance().CoinSkillBuff;
}

float CardManager::GetAnimationTimeAll(int roomId, const std::string& customerId) {
    const RoomData* room = Room(roomId);
    if (!room) return 0.0f;
    const MainSpeedTemplate* row = MainSpeedTemplate::Tem(room->main_speed_lv);
    if (!row) {
        Debuger::LogError("no speed row for room " + std::to_string(roomId) + " at level " + std::to_string(room->main_speed_lv));
        return 0.0f;
    }
    float time = row->Speed(roomId);
    if (const FluidTemplate* customer = FluidTemplate::Tem(customerId); customer && customer->effect_type == kCustomerSpeedType) {
        bool ok = false;
        const int id = ParseKey(customer->key, &ok);
        time *= 1.0f - EffectValue(*customer, ok ? LevelOf(id) : 0) / 1000.0f;
    }
    time *= 1.0f - GetCardBuffValue(CardBuff::buff4, roomId);
    // The skill divides the time, so a factor of 2 halves it. A table time of 10 with a room bonus
    // of 0.2 becomes 8, then 4.
    return time / UserDataManager::instance().SpeedSkillBuff;
}

float CardManager::GetAnimationTimeOnce(int roomId, const std::string& customerId) {
    return GetAnimationTimeAll(roomId, customerId) / 10.0f;
}

// Customer type "1" stands for all customers here. Three carriers at a price of 200 and a time of
// 4 give 3 * 200 / 4 = 150 per second. Running coin and speed skills are included, because price
// and time already contain them.
double CardManager::GetProfitByRoomId(int roomId) {
    const RoomData* room = Room(roomId);
    if (!room) return 0.0;
    const float time = GetAnimationTimeAll(roomId, "1");
    // A room without a service time earns nothing rather than an endless amount.
    if (!(time > 0.0f)) return 0.0;
    return static_cast<float>(room->main_carrierNum_lv) * GetTotalIncome(roomId, "1") / time;
}

double CardManager::GetIncomeSec() {
    const auto& rooms = UserDataManager::instance().MyUserData().roomDatas;
    if (!rooms || rooms->empty()) return 1.0;
    double sum = 0.0;
    const int count = static_cast<int>(rooms->size());
    // Room refuses ids above 5, so further entries in the list would add 0.
    for (int roomId = 1; roomId <= count; ++roomId) sum += GetProfitByRoomId(roomId);
    return sum;
}

double CardManager::GetIncomeSecWithShopEarn() {
    return GetIncomeSec() + UserDataManager::instance().GetBeverageIncomeSec();
}

int CardManager::GetPeopleNumInLinePerMin() {
    const RoomData* room = Room(1);
    if (!room) return 0;
    const float time = GetAnimationTimeAll(1, "1");
    if (!(time > 0.0f)) return 0;
    // Each carrier serves 60 / time customers a minute, and the fraction is dropped: 3 carriers at
    // 8 seconds give 22.5, returned as 22.
    return static_cast<int>(static_cast<float>(room->main_carrierNum_lv) * 60.0f / time);
}

// Cuts without rounding, "12.75" to "12". Without a point find returns npos and the whole text
// comes back.
std::string CardManager::GetIntString(const std::string& s) { return s.substr(0, s.find('.')); }

BigDecimal CardManager::GetOfflineRewardByTime(int second) {
    return OfflineEarnings::RewardFor(GetIncomeSecWithShopEarn(), second);
}
