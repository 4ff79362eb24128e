#pragma once
// The card service: the player's card collection (kept in the player record) and every
// figure cards change — price per customer, service time, income per second and the
// offline reward — plus the choice of each arriving customer's type and of each drawn card.
//
// Prices and times are 32-bit floats as the room tables hold them; incomes per second are
// doubles; money leaving this service as decimal text is written without exponent.
#include "frame/BaseSingleton.h"
#include "numbers/BigDecimal.h"
#include "player/CardBuff.h"
#include "player/CardStruct.h"

#include <array>
#include <string>

struct FluidTemplate;
struct RoomData;

class CardManager : public BaseSingleton<CardManager> {
public:
    // Staff cards: collecting one replaces the default staff figure of its room.
    static constexpr std::array<int, 4> m_peopleCards = {1002, 1005, 1008, 1014};
    // The eight ordinary customer types lead the card table and are never drawn.
    static constexpr int kOrdinaryCustomerCount = 8;
    static constexpr int kDrawAttempts = 1000;
    static constexpr int kCustomerAttempts = 100;

    // The starting collection (cards 1 to 8, default) when the player has none.
    void Init();
    CardStruct NewCard(int id, bool isDefault) const;

    // One draw: a random card row the player's built rooms allow; records its chip.
    // Empty when no acceptable row turned up.
    std::string GetCustomerCardWithLottery();
    void RecordCardChip(const std::string& key);
    void AddChip(CardStruct& card) const;
    // One level-up when the chips suffice; true when it happened.
    bool IsCollectCardAllById(int cardId);
    bool IsGetCard(const std::string& key);
    int GetCardNum();
    // Points into the record's list; valid until the list changes.
    CardStruct* GetCardById(int id);

    std::string GetBuffDes(CardBuff buff) const;
    // Room- or customer-scoped bonus: the last row of that kind for the area.
    float GetCardBuffValue(CardBuff buff, int roomId);
    // Shop-wide bonus of the fixed row of the kind.
    float GetCardBuffValue(CardBuff buff);

    int GetCardId_people_byRoomID(int roomId) const;
    bool IsPeopleCard(int cardId) const;

    // Customer type of the next arriving customer.
    int GetRandomCustomeId();

    // Coins one customer of the type pays in the room (0 for a room not built or not 1–5).
    float GetTotalIncome(int roomId, const std::string& customerId);
    // Seconds of one full service (0 for a room not built or not 1–5).
    float GetAnimationTimeAll(int roomId, const std::string& customerId);
    float GetAnimationTimeOnce(int roomId, const std::string& customerId);

    double GetProfitByRoomId(int roomId);
    // 1 while the record holds no rooms at all (its list not yet filled by a reader).
    double GetIncomeSec();
    double GetIncomeSecWithShopEarn();
    int GetPeopleNumInLinePerMin();

    // The part of s before its first ".".
    static std::string GetIntString(const std::string& s);

    // Coins earned in the given seconds away, as a whole-number decimal.
    BigDecimal GetOfflineRewardByTime(int second);

    // Price per customer of a room at a price level before card and skill bonuses: the
    // table up to level 100, the formula beyond. 0 for another room or a level below 1.
    static float BasePrice(int roomId, int priceLv);

private:
    friend class BaseSingleton<CardManager>;
    CardManager() = default;

    // The room's record, or nullptr when the room is not built.
    const RoomData* Room(int roomId);
    // The owned card's level, 0 without the card.
    int LevelOf(int cardId);
    // The level-th effect_value entry of a row (the last entry past the end).
    static float EffectValue(const FluidTemplate& row, int level);
    static int ParseKey(const std::string& key, bool* ok);

    // The card rows the bonuses read, found once per card table instead of at every ask
    // (the income and the upgrade prices ask many times a second). Made again when the
    // table's rows are not the ones it was made from.
    struct BuffRows {
        static constexpr int kKinds = 16;
        static constexpr int kAreas = 16;
        struct Found {
            const FluidTemplate* row = nullptr;  // the last row of the kind for the area
            int cardId = 0;                      // its key as a number
            bool keyIsNumber = false;
        };
        const FluidTemplate* const* tableRows = nullptr;
        std::size_t tableCount = 0;
        std::array<Found, kKinds * kAreas> byKindAndArea{};
        std::array<const FluidTemplate*, kKinds> shopWide{};  // the fixed row of a shop-wide kind
    };
    const BuffRows& BonusRows();
    BuffRows m_buffRows;
};
