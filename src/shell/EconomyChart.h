#pragma once
// The balance simulator's charts as SVG, over game time. The upper panel shows coins on
// hand, coins earned so far and income per second on a logarithmic scale (income as a
// moving mean, since one sample a minute catches skills and purchases at random moments);
// the lower panel shows customers served. Each room's opening is a marked line. A chart of
// many runs draws each quantity as its median with the 10–90 % range shaded and the room
// openings as their spread; a comparison draws two runs, solid and dashed, with a legend.
#include "shell/EconomyBands.h"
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

    // One drawn run: a single game (no shading) or many taken together.
    struct Run {
        struct Point {
            double seconds = 0;
            double coins[3]{}, earned[3]{}, income[3]{}, customers[3]{};  // p10, p50, p90
        };
        struct Mark {
            int room = 0;
            std::string label;
            double low = 0, mid = 0, high = 0;  // game seconds
        };
        std::string label;  // names the run in a comparison's legend
        bool band = false;  // shade p10 … p90
        int runs = 1;
        std::vector<Point> points;
        std::vector<Mark> marks;
    };

    static Run Single(const std::vector<EconomySample>& samples, const std::vector<RoomOpening>& openings);
    static Run Combined(const std::vector<EconomyBands::Row>& rows, const std::vector<EconomyBands::Opening>& openings);

    // One run, or two side by side (the first solid, the second dashed).
    static std::string Svg(const std::vector<Run>& runs, const std::string& title);
    static std::string Svg(const std::vector<EconomySample>& samples, const std::vector<RoomOpening>& openings,
                           const std::string& title) {
        return Svg({Single(samples, openings)}, title);
    }
};
