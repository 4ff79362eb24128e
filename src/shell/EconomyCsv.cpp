/*
 * Turns samples into comma-separated lines. Header and Row each spell out the column order, so
 * they must change together.
 */
#include "shell/EconomyCsv.h"

#include <fmt/format.h>

std::string EconomyCsv::Header() {
    std::string header = "minute,seconds,coins,income_per_sec";
    for (int room = 1; room <= EconomySample::kRooms; ++room) {
        header += fmt::format(",room{0}_price_lv,room{0}_carrier_lv,room{0}_speed_lv", room);
    }
    header += ",rooms_built,customers_served";
    return header;
}

std::string EconomyCsv::Row(const EconomySample& s) {
    // Minutes and seconds rounded to the frame's millisecond: a float frame step never
    // lands exactly on the minute.
    std::string row = fmt::format("{},{:.3f},{},{:.6g}", static_cast<long long>(s.seconds / 60.0 + 1e-6), s.seconds,
                                  s.coins, s.incomeSec);
    // Rooms not yet built are written as zeros, so each row has the same 21 columns: 4 before the
    // rooms, 15 for the 5 rooms and 2 after.
    for (const auto& r : s.rooms) row += fmt::format(",{},{},{}", r.price, r.carrier, r.speed);
    row += fmt::format(",{},{}", s.roomsBuilt, s.customersServed);
    return row;
}

void EconomyCsv::Write(std::ostream& out, const std::vector<EconomySample>& samples) {
    out << Header() << '\n';
    for (const EconomySample& s : samples) out << Row(s) << '\n';
}
