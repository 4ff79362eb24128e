#pragma once
// The balance simulator's chart as SVG: coins and income per second over game hours on a
// logarithmic scale, with a marked line at each moment a room opened.
#include "shell/EconomySample.h"

#include <string>
#include <vector>

class EconomyChart {
public:
    struct RoomOpening {
        int room = 0;
        std::string name;  // as the shop centre shows it
        double seconds = 0;
    };

    static std::string Svg(const std::vector<EconomySample>& samples, const std::vector<RoomOpening>& openings,
                           const std::string& title);
};
