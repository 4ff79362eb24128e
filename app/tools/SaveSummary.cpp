/*
 * Turns a player record, and the facts gathered while it was loaded, into a text report for people
 * to read. SaveSummaryText joins the sections in a fixed order: rooms, money, tutorial, cards,
 * last leave, then what was quarantined, replaced or repaired. The section helpers return whole
 * lines ending in a newline, so they are joined as they come. The record is only read; the
 * tutorial section also looks into the guide table.
 */
#include "tools/SaveSummary.h"

#include "config/GuideTemplate.h"
#include "numbers/UnitConversion.h"

#include <fmt/format.h>

#include <ctime>

namespace {

// Must match the number of isOkGuideStep flags listed in Tutorial: with 5, the extra array element
// would be false and a fifth part would always seem unfinished.
constexpr int kTutorialParts = 4;

std::string Rooms(const UserData& r) {
    // The list may be absent or empty; both read as "none saved", and only past this test may it
    // be dereferenced.
    if (!r.roomDatas || r.roomDatas->empty()) {
        return "rooms: none saved yet (the game opens rooms 1 and 2, all levels 1)\n";
    }
    std::string text = fmt::format("rooms: {} built\n", r.roomDatas->size());
    for (const RoomData& room : *r.roomDatas) {
        text += fmt::format("  room {}: price level {}, machines level {}, speed level {}\n", room.id,
                            room.main_price_lv, room.main_carrierNum_lv, room.main_speed_lv);
    }
    return text;
}

// Takes the part counted from 1, while Tutorial counts from 0 and so passes part + 1.
std::string StepOf(int part) {
    const GuideTemplate* start = GuideTemplate::StartOf(part);
    return start ? "step " + start->key : "an unknown step";
}

// The record keeps which of the tutorial's four parts are done, not the step on screen: a
// part not done starts again from its first step at the next launch.
std::string Tutorial(const UserData& r) {
    const std::size_t steps = GuideTemplate::Dic().Count();
    std::string text;
    // The overall flag wins over the four part flags, which are then not looked at.
    if (r.isOkGuideAllOK) {
        text = "done";
    } else {
        const bool done[kTutorialParts] = {r.isOkGuideStep1, r.isOkGuideStep2, r.isOkGuideStep3, r.isOkGuideStep4};
        // Stops at the first part not done: with flags true, true, false, true it ends at 2 and
        // prints "part 3 of 4", whatever the fourth says.
        int part = 0;
        while (part < kTutorialParts && done[part]) ++part;
        if (part < kTutorialParts) {
            text = fmt::format("at {} of {} (part {} of {} not finished; it starts again there)", StepOf(part + 1),
                               steps, part + 1, kTutorialParts);
        } else {
            // All four parts are marked done but the overall flag is not, so the last part is
            // named.
            text = fmt::format("in its last part, which began at {} of {}, not finished", StepOf(kTutorialParts),
                               steps);
        }
    }
    if (!r.isOpenGuide) text += " (switched off)";
    return "tutorial: " + text + "\n";
}

std::string Cards(const UserData& r) {
    if (!r.customerCards || r.customerCards->empty()) {
        return "cards owned: none saved yet (the game gives the starting cards)\n";
    }
    std::vector<std::string> owned;
    int starting = 0;
    for (const CardStruct& card : *r.customerCards) {
        // Tested before the level, so a starting card is counted whatever its level but never
        // listed by name. Other cards at level 0 are left out.
        if (card.IsDefault) {
            ++starting;
        } else if (card.Level > 0) {
            owned.push_back(fmt::format("{} Lv.{}", card.Id, card.Level));
        }
    }
    // With 5 starting cards and 2 others this gives "cards owned: 7 (5 starting): " and then the
    // two, parted by a comma.
    std::string text = fmt::format("cards owned: {}", starting + static_cast<int>(owned.size()));
    if (starting > 0) text += fmt::format(" ({} starting)", starting);
    for (std::size_t i = 0; i < owned.size(); ++i) text += (i ? ", " : ": ") + owned[i];
    return text + "\n";
}

// The record holds the wall clock of the machine that saved, without a zone; the zone shown
// is this machine's at that time, which is the game's when the tool runs where it plays.
std::string LastLeave(const UserData& r) {
    if (r.lastLeaveDate == DateTimeText::MinDate()) return "last leave: never saved by the game\n";
    // Floor, not truncation, keeps the time of day from going negative for dates before 1970.
    const auto day = std::chrono::floor<std::chrono::days>(r.lastLeaveDate);
    const std::chrono::year_month_day ymd{day};
    const std::chrono::hh_mm_ss<std::chrono::microseconds> clock{r.lastLeaveDate - day};
    std::tm local{};
    // std::tm counts years from 1900 and months from 0, so March 2024 becomes 124 and 2.
    local.tm_year = static_cast<int>(ymd.year()) - 1900;
    local.tm_mon = static_cast<int>(static_cast<unsigned>(ymd.month())) - 1;
    local.tm_mday = static_cast<int>(static_cast<unsigned>(ymd.day()));
    local.tm_hour = static_cast<int>(clock.hours().count());
    local.tm_min = static_cast<int>(clock.minutes().count());
    local.tm_sec = static_cast<int>(clock.seconds().count());
    // Lets mktime find out whether daylight saving held at that time; strftime below needs the
    // zone it settles on.
    local.tm_isdst = -1;
    std::string zone = "time zone unknown";
    if (std::mktime(&local) != static_cast<std::time_t>(-1)) {
        char offset[16] = {};
        char name[64] = {};
        std::strftime(offset, sizeof offset, "%z", &local);
        std::strftime(name, sizeof name, "%Z", &local);
        const std::string z = offset;
        // "+0530" is split into "+05" and "30" and shown as UTC+05:30; text of another length
        // leaves the zone unknown.
        if (z.size() == 5) zone = fmt::format("UTC{}:{} ({})", z.substr(0, 3), z.substr(3), name);
    }
    return fmt::format("last leave: {} local time, {} on this machine\n", DateTimeText::Format(r.lastLeaveDate),
                       zone);
}

}  // namespace

std::string SaveSummaryText(const UserData& r, const SaveSummaryFacts& facts) {
    std::string text = Rooms(r);
    text += fmt::format("coins: {} ({})\n", r.totalCoin, UnitConversion::ConvertString(r.totalCoin));
    text += fmt::format("diamonds: {}\n", r.gem);
    text += Tutorial(r);
    text += Cards(r);
    text += LastLeave(r);
    text += facts.quarantined == 0
                ? std::string("quarantined save: none\n")
                : fmt::format("quarantined save: yes, {} kept (pawlor-tools save export --broken N prints one)\n",
                              facts.quarantined);
    // Unlike the quarantine line, this one and the repairs appear only when there is something to
    // tell.
    if (facts.replaced > 0) {
        text += fmt::format("replaced by an import: {} kept (pawlor-tools save export --previous prints the "
                            "latest)\n",
                            facts.replaced);
    }
    if (!facts.repairs.empty()) {
        text += fmt::format("loading repairs or fills in: {} value(s)\n", facts.repairs.size());
        for (const std::string& repair : facts.repairs) text += "  " + repair + "\n";
    }
    return text;
}
