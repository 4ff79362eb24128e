#pragma once
// The values of a loaded record that the game cannot work with, such as a coin text that is
// no number or a negative diamond count. The loader repairs each (a save written by the game
// never needs it) and says what it changed; an import refuses a record that would need it.
#include "player/UserData.h"

#include <string>
#include <vector>

class UserDataCheck {
public:
    // Repairs `record` in place; one message per repair, empty when it was sound.
    static std::vector<std::string> Repair(UserData& record);
};
