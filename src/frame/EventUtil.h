#pragma once
// The event numbers of the event bus (numbers 4 to 12 are not used). The comment after
// each gives the argument types its raisers pass and its handlers take.
struct EventUtil {
    static constexpr int onApplicationUpdate = 1;       // —
    static constexpr int onApplicationFocus_True = 2;   // —
    static constexpr int onRewardVideoCallback = 3;     // —
    static constexpr int onCoinChanged = 13;            // —
    static constexpr int onExpChanged = 14;             // —
    static constexpr int onGrowUpDataChange = 15;       // —
    static constexpr int onUseSkill = 16;               // int skill slot, float duration
    static constexpr int onUseSkillEnd = 17;            // int skill slot
    static constexpr int onRoomChange = 18;             // bool layout changed
    static constexpr int onMissionComplete = 19;        // bool
    static constexpr int onFlushTaskRed = 20;           // bool show
    static constexpr int onGuideNext = 21;              // std::string
    static constexpr int onLevelUp = 22;                // —
    static constexpr int onLevelUpBefore = 23;          // —
    static constexpr int onOpenScenePart = 24;          // —
    static constexpr int onShowHudSchedule = 25;        // Node* anchor, float seconds
    static constexpr int onBeginPigBank = 26;           // —
    static constexpr int onClearMachineHud_HP = 27;     // —
    static constexpr int onShowMoneyVFX = 28;           // int currency, int amount
    static constexpr int onFlushWelfare = 29;           // —
    static constexpr int onCreateNewSkill = 30;         // —
    static constexpr int onFlushCardRed = 31;           // bool show
    static constexpr int onFlushSignInRed = 32;         // —
    static constexpr int onDoNotUseSkill = 33;          // int skill
    static constexpr int onShowingTenGift = 34;         // bool done
    static constexpr int onShowHudNumber = 35;          // Node* anchor, float amount
    static constexpr int onFlushBabygame = 36;          // —
    static constexpr int onFlushPeopleCard = 37;        // —
    static constexpr int onGuideTriggered = 38;         // int tutorial step
    static constexpr int onNotifyGuideEnd = 39;         // —
    static constexpr int onRandomEventBegin = 40;       // std::string event key
    static constexpr int onShowHudHP = 41;              // Node* anchor, int hit points
    static constexpr int onHitHudHpOwner = 42;          // Node* touched
    static constexpr int onRandomEventHpZere = 43;      // —
    static constexpr int onRandomEventFinish = 44;      // —
    static constexpr int onRandomEventTimeEnd = 45;     // —
    static constexpr int onRoomBuilt = 46;              // int room number (after onRoomChange)
};
