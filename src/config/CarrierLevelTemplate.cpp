/*
 * Fills the visual stage table with one row per row of the price multiplier table, so both change
 * stage at the same price levels. Build counts the stages from 1 and has IconOf and ModleOf turn
 * room and stage into a sprite name and a model number. Icon and Modle then pick a room's column
 * from a finished row.
 */
#include "config/CarrierLevelTemplate.h"

#include "config/CarrierPriceUpTemplate.h"
#include "config/ConfigData.h"

namespace {

// Indexed by room - 1, so only rooms 1 to 4 may reach it; IconOf returns for room 5 beforehand.
const char* const kMachineNames[4] = {"frontdesk", "bathtub", "dresser", "bed"};

std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Rooms 1 to 4 have four machine series of five parts each; the spa pool has twenty parts.
std::string IconOf(int room, int stage) {
    if (room == 5) return "img_swimmingpool0001_part" + TwoDigits(stage);
    // Stage 7 of room 2 gives series 6 / 5 + 1 = 2 and part 6 % 5 + 1 = 2, hence
    // "img_bathtub02_part02".
    const int series = (stage - 1) / 5 + 1;
    const int part = (stage - 1) % 5 + 1;
    return "img_" + std::string(kMachineNames[room - 1]) + TwoDigits(series) + "_part" + TwoDigits(part);
}

std::int32_t ModleOf(int room, int stage) {
    if (room == 5) return 100 + stage;
    // Series in the hundreds, part in the units: stage 5 gives 105, stage 6 gives 201.
    return 100 * ((stage - 1) / 5 + 1) + (stage - 1) % 5 + 1;
}

}  // namespace

const std::string& CarrierLevelTemplate::Icon(int room) const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string kNone;
    switch (room) {
        case 1: return room01_icon;
        case 2: return room02_icon;
        case 3: return room03_icon;
        case 4: return room04_icon;
        case 5: return room05_icon;
        default: return kNone;
    }
}

std::int32_t CarrierLevelTemplate::Modle(int room) const {
    switch (room) {
        case 1: return room01_modle;
        case 2: return room02_modle;
        case 3: return room03_modle;
        case 4: return room04_modle;
        case 5: return room05_modle;
        default: return 0;
    }
}

void CarrierLevelTemplate::Build(std::vector<CarrierLevelTemplate>& rows) {
    int stage = 0;
    // The stage number is the row's position, not its key, so reordering the price rows would
    // change the pictures.
    for (const CarrierPriceUpTemplate* threshold : CarrierPriceUpTemplate::Lis()) {
        ++stage;
        CarrierLevelTemplate row;
        row.key = std::to_string(stage);
        row.level = threshold->level;
        row.room01_icon = IconOf(1, stage);
        row.room02_icon = IconOf(2, stage);
        row.room03_icon = IconOf(3, stage);
        row.room04_icon = IconOf(4, stage);
        row.room05_icon = IconOf(5, stage);
        row.room01_modle = ModleOf(1, stage);
        row.room02_modle = ModleOf(2, stage);
        row.room03_modle = ModleOf(3, stage);
        row.room04_modle = ModleOf(4, stage);
        row.room05_modle = ModleOf(5, stage);
        rows.push_back(row);
    }
}
