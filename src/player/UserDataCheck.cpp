/*
 * Goes through a loaded record, replaces values outside their valid range and collects one message
 * per change. Repair runs the small checks in turn; each receives the shared message list and a
 * reference to its part of the record, and changes that part in place. Card ids, the leaflet id
 * and the top manager level are compared with the config tables, so the outcome depends on those
 * as well as on the record. Messages are built before the value is overwritten, so they quote what
 * the save held.
 */
#include "player/UserDataCheck.h"

#include "config/FluidTemplate.h"
#include "config/PreachTemplate.h"
#include "numbers/BigDecimal.h"
#include "player/OfflineEarnings.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

// Bounds both the room list and curMissionId.
constexpr int kRoomCount = 5;

bool IsNegative(const std::string& numeral) {
    // A minus sign alone is not enough: "-0.00" has no digit from 1 to 9 and counts as zero, while
    // "-0.5" is negative.
    return !numeral.empty() && numeral[0] == '-' && numeral.find_first_of("123456789") != std::string::npos;
}

void CheckCoins(std::vector<std::string>& out, const char* name, std::string& value) {
    // This test comes first because IsNegative just scans characters and relies on being given a
    // numeral.
    if (!BigDecimal::IsWellFormed(value)) {
        out.push_back(fmt::format("\"{}\" = \"{}\" is not a number; it starts from 0", name, value));
        value = "0";
    } else if (IsNegative(value)) {
        out.push_back(fmt::format("\"{}\" = {} is negative; it starts from 0", name, value));
        value = "0";
    }
}

// Counts the game only ever raises from 0.
void CheckCount(std::vector<std::string>& out, const char* name, int& value) {
    if (value >= 0) return;
    out.push_back(fmt::format("\"{}\" = {} is negative; it starts from 0", name, value));
    value = 0;
}

void CheckRooms(std::vector<std::string>& out, std::vector<RoomData>& rooms) {
    // A room's place in the list is its id minus 1; everything reads it so.
    for (std::size_t i = 0; i < rooms.size(); ++i) {
        const std::string id = std::to_string(i + 1);
        // With the ids "1", "2", "4" the entry at index 2 should be "3", so the list is cut to two
        // rooms. Dropping just the bad entry would move later rooms to an index that does not
        // match their id. A sixth entry is cut whatever its id.
        if (i >= static_cast<std::size_t>(kRoomCount) || rooms[i].id != id) {
            out.push_back(fmt::format("\"roomDatas[{}]\" has the id \"{}\" where room \"{}\" belongs; the rooms "
                                      "from there on are left out",
                                      i, rooms[i].id, i < kRoomCount ? id : "none"));
            rooms.resize(i);
            break;
        }
        // The pairs hold pointers, so a repair reaches the room itself and not a copy.
        for (auto [name, level] : {std::pair{"main_price_lv", &rooms[i].main_price_lv},
                                   std::pair{"main_carrierNum_lv", &rooms[i].main_carrierNum_lv},
                                   std::pair{"main_speed_lv", &rooms[i].main_speed_lv}}) {
            if (*level >= 1) continue;
            out.push_back(fmt::format("\"roomDatas[{}].{}\" = {} is below 1; it is 1", i, name, *level));
            *level = 1;
        }
    }
}

void CheckCards(std::vector<std::string>& out, std::vector<CardStruct>& cards) {
    std::set<int> seen;
    std::vector<CardStruct> kept;
    for (std::size_t i = 0; i < cards.size(); ++i) {
        // Repairs go into this copy, which joins the kept list; the old list is replaced after the
        // loop.
        CardStruct card = cards[i];
        if (!FluidTemplate::Tem(card.Id)) {
            out.push_back(fmt::format("\"customerCards[{}]\" is card {}, which does not exist; left out", i, card.Id));
            continue;
        }
        // insert reports false for an id already in the set, so the first card with an id wins and
        // later ones are dropped, even if their level is higher.
        if (!seen.insert(card.Id).second) {
            out.push_back(fmt::format("\"customerCards[{}]\" is card {} a second time; left out", i, card.Id));
            continue;
        }
        for (auto [name, value] : {std::pair{"Level", &card.Level}, std::pair{"Exp", &card.Exp}}) {
            if (*value >= 0) continue;
            out.push_back(fmt::format("\"customerCards[{}].{}\" = {} is negative; it is 0", i, name, *value));
            *value = 0;
        }
        kept.push_back(card);
    }
    cards = std::move(kept);
}

void CheckManager(std::vector<std::string>& out, float& level) {
    const int top = OfflineEarnings::ManagerMaxLevel();
    // Valid are -1 and the whole levels from 0 up to and including the top.
    if (level == -1.0f || (level >= 0.0f && level <= static_cast<float>(top) && std::trunc(level) == level)) return;
    // Rounding down comes before the clamp: 2.5 becomes 2, -0.5 becomes -1, and a level above the
    // top becomes the top.
    const float repaired = std::clamp(std::floor(level), -1.0f, static_cast<float>(top));
    out.push_back(fmt::format("\"hireManagerLv\" = {} is no manager level (-1 to {}); it is {}", level, top, repaired));
    level = repaired;
}

void CheckLeaflet(std::vector<std::string>& out, UserData& record) {
    // An id of 0 stands for no leaflet and needs no table row.
    if (record.visitorRateId == 0 || PreachTemplate::Tem(record.visitorRateId)) return;
    out.push_back(fmt::format("\"visitorRateId\" = {} is no leaflet; the leaflet ends", record.visitorRateId));
    // The id and both times are cleared together, so that no buff time is left over from a leaflet
    // that does not exist.
    record.visitorRateId = 0;
    record.visitorBuffTime = 0.0f;
    record.visitorBuffAllTime = 0.0f;
}

}  // namespace

std::vector<std::string> UserDataCheck::Repair(UserData& record) {
    std::vector<std::string> out;
    CheckCoins(out, "totalCoin", record.totalCoin);
    CheckCoins(out, "totalCoin_gain", record.totalCoin_gain);
    CheckCount(out, "gem", record.gem);
    CheckCount(out, "cumulativeOpenEggNum", record.cumulativeOpenEggNum);
    CheckCount(out, "signInNum", record.signInNum);
    CheckCount(out, "welfareWatchAdsNum", record.welfareWatchAdsNum);
    CheckCount(out, "goneCustomerCount", record.goneCustomerCount);
    CheckCount(out, "condition_qiandao_num", record.condition_qiandao_num);
    CheckCount(out, "condition_lixian_num", record.condition_lixian_num);
    CheckCount(out, "condition_shipin_num", record.condition_shipin_num);
    CheckManager(out, record.hireManagerLv);
    if (record.curMissionId < 1 || record.curMissionId > kRoomCount) {
        out.push_back(fmt::format("\"curMissionId\" = {} is no room; it is 1", record.curMissionId));
        record.curMissionId = 1;
    }
    CheckLeaflet(out, record);
    // An absent list stays absent; it is not turned into an empty one.
    if (record.roomDatas) CheckRooms(out, *record.roomDatas);
    if (record.customerCards) CheckCards(out, *record.customerCards);
    return out;
}
