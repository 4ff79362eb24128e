/*
 * Writes economy samples as comma-separated lines and reads such a table back under strict checks.
 * Header defines the column names and their order; Row writes values in that order and Read
 * fetches them by fixed index, so a changed column has to be changed in all three. Read checks the
 * header first, then each row, and throws at the first mismatch with its position, so a caller
 * gets the whole table or an error.
 */
#include "shell/EconomyCsv.h"

#include "config/CsvReader.h"
#include "config/NumberText.h"
#include "engine/core/NumberChars.h"
#include "numbers/BigDecimal.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <optional>

namespace {

// Does not return, which the checks in Read rely on: the code after a failed one goes on to use
// the value it tested.
[[noreturn]] void Fail(const std::string& name, int line, int column, const std::string& what) {
    throw EconomyCsv::Error(fmt::format("{}:{}:{}: {}", name, line, column, what));
}

// The end pointer must reach the end of the text, because from_chars accepts a valid beginning:
// 12x would otherwise read as 12. Empty, negative and overflowing text gives no value.
std::optional<long long> WholeNumber(const std::string& text) {
    long long value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

// Infinity and NaN are refused here because a NaN would pass range tests such as `< 0`, which are
// false for it.
std::optional<double> Finite(const std::string& text) {
    double value = 0;
    const auto [ptr, ec] = NumberChars::FromChars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

// Four leading columns, three for each of five rooms and three closing ones make 22. Rooms count
// from 1 in the names but from 0 in the sample's array.
std::string EconomyCsv::Header() {
    std::string header = "minute,seconds,coins,income_per_sec";
    for (int room = 1; room <= EconomySample::kRooms; ++room) {
        header += fmt::format(",room{0}_price_lv,room{0}_carrier_lv,room{0}_speed_lv", room);
    }
    header += ",rooms_built,customers_served,coins_earned";
    return header;
}

std::string EconomyCsv::Row(const EconomySample& s) {
    // Minutes and seconds rounded to the frame's millisecond: a float frame step never
    // lands exactly on the minute.
    std::string row = fmt::format("{},{:.3f},{},{:.6g}", static_cast<long long>(s.seconds / 60.0 + 1e-6), s.seconds,
                                  s.coins, s.incomeSec);
    // Price, carrier, speed: the order of the header's columns for each room.
    for (const auto& r : s.rooms) row += fmt::format(",{},{},{}", r.price, r.carrier, r.speed);
    row += fmt::format(",{},{},{}", s.roomsBuilt, s.customersServed, s.coinsEarned);
    return row;
}

// The header is written even without samples, but Read refuses such a table because it wants at
// least one row.
void EconomyCsv::Write(std::ostream& out, const std::vector<EconomySample>& samples) {
    out << Header() << '\n';
    for (const EconomySample& s : samples) out << Row(s) << '\n';
}

std::vector<EconomySample> EconomyCsv::Read(std::string_view text, const std::string& name) {
    std::vector<CsvRecord> records;
    try {
        records = CsvReader::Parse(text, name);
    } catch (const CsvReader::Error& e) {
        // Rethrown as this class's own error, so callers handle one type; positions below 1 are
        // raised to 1.
        Fail(name, std::max(1, e.Line()), std::max(1, e.Column()), e.Reason());
    }
    const std::vector<std::string> header = NumberText::Split(Header(), ',');
    if (records.empty()) Fail(name, 1, 1, "expected the header " + Header());
    // Going column by column lets the error point at the first wrong name. A header that is too
    // short fails here too, so the size check that follows can only meet surplus fields.
    for (std::size_t i = 0; i < header.size(); ++i) {
        const CsvRecord& h = records.front();
        if (i >= h.fields.size() || h.fields[i] != header[i]) {
            // A header that ends early is pointed at just after its last field.
            const int column = i < h.columns.size() ? h.columns[i]
                                                    : h.columns.back() + static_cast<int>(h.fields.back().size());
            Fail(name, h.line, column,
                 "expected column " + header[i] + ": a table of pawlor-tools sim --csv starts " + Header());
        }
    }
    if (records.front().fields.size() != header.size()) {
        Fail(name, records.front().line, records.front().columns[header.size()], "expected the header to end here");
    }
    if (records.size() < 2) Fail(name, 2, 1, "expected at least the row of minute 0");

    std::vector<EconomySample> samples;
    samples.reserve(records.size() - 1);
    for (std::size_t r = 1; r < records.size(); ++r) {
        const CsvRecord& rec = records[r];
        // Has to come before any cell is read: the fixed indices below go up to 21.
        if (rec.fields.size() != header.size()) {
            Fail(name, rec.line, 1, fmt::format("expected {} fields, found {}", header.size(), rec.fields.size()));
        }
        const auto cell = [&](std::size_t i) -> const std::string& { return rec.fields[i]; };
        const auto bad = [&](std::size_t i, const char* what) { Fail(name, rec.line, rec.columns[i], "column " + header[i] + ": expected " + what + ", found \"" + cell(i) + "\""); };
        // `bad` ends in Fail and so throws, which means the value is only dereferenced when there
        // is one.
        const auto whole = [&](std::size_t i) {
            const auto v = WholeNumber(cell(i));
            if (!v) bad(i, "a whole number");
            return *v;
        };
        // Checks the form but returns the text itself, so large amounts keep every digit.
        const auto amount = [&](std::size_t i) {
            if (!BigDecimal::IsWellFormed(cell(i))) bad(i, "a decimal amount");
            return cell(i);
        };
        EconomySample s;
        const long long minute = whole(0);
        const auto seconds = Finite(cell(1));
        if (!seconds || *seconds < 0) bad(1, "game seconds");
        s.seconds = *seconds;
        // The minute repeats what the seconds already say, so it is recomputed with Row's formula:
        // 125 seconds must stand beside minute 2.
        if (minute != static_cast<long long>(s.seconds / 60.0 + 1e-6)) bad(0, "the minute of the seconds column");
        // Equal times are accepted; only a step backwards is refused.
        if (!samples.empty() && s.seconds < samples.back().seconds) bad(1, "seconds no earlier than the row before");
        s.coins = amount(2);
        const auto income = Finite(cell(3));
        if (!income) bad(3, "income per second");
        s.incomeSec = *income;
        for (int room = 0; room < EconomySample::kRooms; ++room) {
            // Room 0 reads columns 4 to 6 and room 4 reads 16 to 18, so the closing columns start
            // at 19. That index and the two after it hold for five rooms.
            const std::size_t at = 4 + 3 * static_cast<std::size_t>(room);
            s.rooms[static_cast<std::size_t>(room)] = {static_cast<int>(whole(at)), static_cast<int>(whole(at + 1)),
                                                        static_cast<int>(whole(at + 2))};
        }
        s.roomsBuilt = static_cast<int>(whole(19));
        if (s.roomsBuilt > EconomySample::kRooms) bad(19, "0 to 5 rooms");
        s.customersServed = whole(20);
        s.coinsEarned = amount(21);
        samples.push_back(std::move(s));
    }
    return samples;
}
