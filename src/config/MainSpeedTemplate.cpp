/*
 * Joins two sources into the speed track: the upgrade costs come from main_speed_costs.csv, the
 * seconds per customer from the constants here. Build first checks that the file has one row per
 * level in rising order, then pairs each cost row with the times SpeedAt calculates for that
 * level. The two lookups below turn a room number into its column.
 */
#include "config/MainSpeedTemplate.h"

#include "config/ConfigData.h"
#include "config/NumberText.h"

#include <stdexcept>

namespace {

constexpr int kTopLevel = 30;

// Seconds per customer in hundredths: start − step × (level − 1), below the top level.
struct SpeedRule {
    // Whole hundredths keep the subtraction exact; the conversion to float comes last, in SpeedAt.
    long long start;
    long long step;
};
constexpr SpeedRule kSpeedRules[5] = {{900, 20}, {1900, 17}, {2400, 30}, {2000, 20}, {3000, 30}};
// The top level is set by hand; rooms 1, 2 and 5 leave the line there.
constexpr long long kTopLevelSpeed[5] = {300, 1400, 1530, 1420, 2100};

// room must be 1 to 5, since it indexes both arrays unchecked. Room 1 gets 900 − 20 × 28 = 340 at
// level 29, so 3.4 seconds, and the listed 300 at level 30, so 3 seconds instead of the 3.2 the
// line would give.
float SpeedAt(int room, int level) {
    const long long hundredths = level == kTopLevel
                                     ? kTopLevelSpeed[room - 1]
                                     : kSpeedRules[room - 1].start - kSpeedRules[room - 1].step * (level - 1);
    return NumberText::DecimalFloat(hundredths, 2);
}

}  // namespace

float MainSpeedTemplate::SpeedGodlen(int room) const {
    switch (room) {
        case 1: return room01_speed_godlen;
        case 2: return room02_speed_godlen;
        case 3: return room03_speed_godlen;
        case 4: return room04_speed_godlen;
        case 5: return room05_speed_godlen;
        default: return 0;
    }
}

float MainSpeedTemplate::Speed(int room) const {
    switch (room) {
        case 1: return room01_speed;
        case 2: return room02_speed;
        case 3: return room03_speed;
        case 4: return room04_speed;
        case 5: return room05_speed;
        default: return 0;
    }
}

void MainSpeedTemplate::Build(std::vector<MainSpeedTemplate>& rows) {
    ConfigData::Guard(rows, TableName(), [&] {
        const CsvTable costs = ConfigData::Load("main_speed_costs.csv");
        // An exact count keeps each index i below within the file and leaves no surplus row
        // unnoticed.
        if (costs.RowCount() != kTopLevel)
            throw std::runtime_error("main_speed_costs.csv has " + std::to_string(costs.RowCount()) +
                                     " levels, expected " + std::to_string(kTopLevel));
        for (int level = 1; level <= kTopLevel; ++level) {
            const std::size_t i = static_cast<std::size_t>(level - 1);
            // The times depend on the loop's level alone, so a shifted or swapped cost row would
            // otherwise be joined to the times of another level.
            if (costs.Int(i, "level") != level)
                throw std::runtime_error("main_speed_costs.csv: row " + std::to_string(level) + " is out of order");
            MainSpeedTemplate row;
            row.key = std::to_string(level);
            row.level = level;
            row.room01_speed_godlen = costs.Float(i, "room01_speed_godlen");
            row.room02_speed_godlen = costs.Float(i, "room02_speed_godlen");
            row.room03_speed_godlen = costs.Float(i, "room03_speed_godlen");
            row.room04_speed_godlen = costs.Float(i, "room04_speed_godlen");
            row.room05_speed_godlen = costs.Float(i, "room05_speed_godlen");
            row.room01_speed = SpeedAt(1, level);
            row.room02_speed = SpeedAt(2, level);
            row.room03_speed = SpeedAt(3, level);
            row.room04_speed = SpeedAt(4, level);
            row.room05_speed = SpeedAt(5, level);
            rows.push_back(row);
        }
    });
}
