#pragma once
// The four skills as the skill panel numbers them (also carried by onDoNotUseSkill).
enum class SkillEnum : int {
    getCoin = 1,
    speedBuff_smallBell = 2,
    gainBuff_cate = 3,
    addCustomer = 4,
};

// The slot numbers onUseSkill and onUseSkillEnd carry; they differ from SkillEnum.
struct SkillSlot {
    static constexpr int AddPeople = 1;  // Promotion Horn
    static constexpr int Coin = 2;       // Food Temptation, double coins
    static constexpr int Speed = 3;      // Pet Bell, double speed
    static constexpr int GetCoin = 4;    // the instant coin gift
};
