#pragma once
// One owned pet card of the player record.
struct CardStruct {
    int Id = 0;      // the card's FluidTemplate key
    int Exp = 0;     // chips held toward the next level
    int Level = 0;   // 0 = chips only, not yet collected
    bool IsDefault = false;  // one of the eight starting customer types

    bool operator==(const CardStruct&) const = default;
};
