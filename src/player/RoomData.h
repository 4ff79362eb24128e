#pragma once
// One opened room of the player record. The list index of a room is its id minus 1.
#include <string>

struct RoomData {
    std::string id = "0";  // "1" … "5" once set
    int main_price_lv = 1;
    int main_carrierNum_lv = 1;  // number of machines
    int main_speed_lv = 1;

    bool operator==(const RoomData&) const = default;
};
