/*
 * Answers how long a service takes for a room and customer type, keeping the last result in a
 * fixed table. AnimationTimeAll takes the room's current Tempo, compares it with the one stored in
 * the entry, and asks CardManager again only when they differ. Nothing has to announce a change,
 * since the inputs are compared on each call.
 */
#include "shop/ServiceTimeCache.h"

#include "config/FluidTemplate.h"
#include "player/CardBuff.h"
#include "player/CardManager.h"
#include "player/UserDataManager.h"

#include <array>
#include <cstdlib>

ServiceTimeCache& ServiceTimeCache::Shared() {
    static ServiceTimeCache cache;
    return cache;
}

int ServiceTimeCache::EfficiencyCardLevel(int roomId) {
    // The efficiency card of a room is fixed by the table: found once per room.
    static const std::array<int, 6> cardOfRoom = [] {
        // Index 0 stays unused so that room ids index directly; an id of 0 means the room has no
        // such card. If several rows fit one room, the last one wins.
        std::array<int, 6> ids{};
        for (const FluidTemplate* row : FluidTemplate::Dic().Rows()) {
            if (row->effect_type == static_cast<int>(CardBuff::buff4) && row->effect_area >= 1 && row->effect_area <= 5) {
                ids[row->effect_area] = std::atoi(row->key.c_str());
            }
        }
        return ids;
    }();
    if (roomId < 1 || roomId > 5 || cardOfRoom[roomId] == 0) return 0;
    // Where the owned card was found last: checked by its id before it is trusted (the
    // list only grows in play, but a load replaces it), searched again otherwise.
    static std::array<std::size_t, 6> placeOfCard{};
    const auto& owned = UserDataManager::instance().CustomerCards();
    std::size_t& place = placeOfCard[roomId];
    if (owned && place < owned->size() && (*owned)[place].Id == cardOfRoom[roomId]) return (*owned)[place].Level;
    const CardStruct* card = CardManager::instance().GetCardById(cardOfRoom[roomId]);
    if (!card) return 0;
    // The subtraction yields an index only because the card found is an element of the
    // CustomerCards vector.
    place = static_cast<std::size_t>(card - UserDataManager::instance().CustomerCards()->data());
    return card->Level;
}

ServiceTimeCache::Tempo ServiceTimeCache::TempoOf(int roomId) {
    UserDataManager& user = UserDataManager::instance();
    const auto& rooms = user.RoomDatas();
    // Room 1 is element 0; a room beyond the list counts as speed level 0.
    const int speedLv = roomId >= 1 && roomId <= static_cast<int>(rooms.size()) ? rooms[roomId - 1].main_speed_lv : 0;
    return Tempo{speedLv, user.SpeedSkillBuff, EfficiencyCardLevel(roomId)};
}

float ServiceTimeCache::AnimationTimeAll(int roomId, int customerId, const std::string& customerKey) {
    if (roomId < 1 || roomId > kRooms || customerId < 0) return CardManager::instance().GetAnimationTimeAll(roomId, customerKey);
    const Tempo tempo = TempoOf(roomId);
    // Each room owns 128 consecutive slots: room 2 with customer 101 uses 1 * 128 + 101 = 229. Ids
    // such as 1 and 129 share a slot, so the id is compared too, and they would just displace each
    // other.
    Entry& e = m_entries[static_cast<std::size_t>((roomId - 1) * kSlots + customerId % kSlots)];
    if (!e.valid || e.customerId != customerId || !(e.tempo == tempo)) {
        e = Entry{true, customerId, tempo, CardManager::instance().GetAnimationTimeAll(roomId, customerKey)};
    }
    return e.value;
}
