#pragma once
// Remembers the card-adjusted service times that customers read every frame (animation
// speeds), so a busy shop's frame does no table lookups or text building. An entry is
// recomputed whenever one of its inputs changed: the room's speed level, the speed skill,
// or the level of the room's efficiency card.
#include <string>
#include <array>

class ServiceTimeCache {
public:
    static ServiceTimeCache& Shared();

    // What a room's service times depend on besides the customer's type: while it stays
    // the same, so do they.
    struct Tempo {
        int speedLv = 0;
        float speedSkill = 0;
        int cardLevel = 0;
        bool operator==(const Tempo&) const = default;
    };
    static Tempo TempoOf(int roomId);

    // CardManager::GetAnimationTimeAll for the room and customer type.
    float AnimationTimeAll(int roomId, int customerId, const std::string& customerKey);
    // One tenth of it: one animation cycle.
    float AnimationTimeOnce(int roomId, int customerId, const std::string& customerKey) {
        return AnimationTimeAll(roomId, customerId, customerKey) / 10.0f;
    }
    void Clear() { m_entries.fill(Entry{}); }

private:
    static constexpr int kRooms = 5;
    static constexpr int kSlots = 128;  // customer ids 1–8 and 101–106 differ modulo 128

    struct Entry {
        bool valid = false;
        int customerId = 0;
        Tempo tempo;
        float value = 0;
    };
    static int EfficiencyCardLevel(int roomId);
    std::array<Entry, kRooms * kSlots> m_entries{};
};
