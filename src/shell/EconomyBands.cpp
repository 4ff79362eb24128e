/*
 * Condenses several runs of economy samples into one table of 10th, 50th and 90th percentiles.
 * Combine lines the runs up row by row, Write stores the rows as CSV, Read checks and loads such a
 * file, and Median turns rows back into a single series of samples. Openings works on the raw runs
 * instead and tells when each room was first built. Percentiles are kept as text throughout, so
 * large coin amounts pass through a file without losing digits.
 */
#include "shell/EconomyBands.h"

#include "config/CsvReader.h"
#include "config/NumberText.h"
#include "engine/core/NumberChars.h"
#include "numbers/BigDecimal.h"
#include "shell/EconomyCsv.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <ostream>

namespace {

constexpr double kPercentiles[3] = {10, 50, 90};
// The order must match the spread lists in Write and Read, which pair values with columns by
// position only.
constexpr const char* kQuantities[5] = {"coins", "coins_earned", "income_per_sec", "customers_served", "rooms_built"};

// Needs at least one value, because Rank answers 0 for an empty list and the lookup would then
// read past the end. Combine ensures this.
template <class T, class Less>
EconomyBands::Spread SpreadOf(std::vector<T> values, Less less, std::string (*text)(const T&)) {
    std::sort(values.begin(), values.end(), less);
    EconomyBands::Spread s;
    std::string* out[3] = {&s.p10, &s.p50, &s.p90};
    for (int i = 0; i < 3; ++i) *out[i] = text(values[EconomyBands::Rank(kPercentiles[i], values.size())]);
    return s;
}

std::string AmountText(const BigDecimal& v) { return v.GetValue(); }
// Six significant digits: 1234567.8 becomes 1.23457e+06, and Median later reads back that rounded
// figure.
std::string IncomeText(const double& v) { return fmt::format("{:.6g}", v); }
std::string CountText(const long long& v) { return std::to_string(v); }

EconomyBands::Spread Amounts(const std::vector<const EconomySample*>& at, const std::string EconomySample::*field) {
    std::vector<BigDecimal> values;
    values.reserve(at.size());
    // Amounts are compared as numbers; as text "10" would sort before "9".
    for (const EconomySample* s : at) values.emplace_back(s->*field);
    return SpreadOf<BigDecimal>(std::move(values), std::less<BigDecimal>(), AmountText);
}

template <class F>
EconomyBands::Spread Counts(const std::vector<const EconomySample*>& at, F field) {
    std::vector<long long> values;
    values.reserve(at.size());
    for (const EconomySample* s : at) values.push_back(field(*s));
    return SpreadOf<long long>(std::move(values), std::less<long long>(), CountText);
}

std::string Clock(double seconds) {
    // Rounds to whole seconds first, so 3725.4 gives 1:02:05.
    const long long s = std::llround(seconds);
    return fmt::format("{}:{:02}:{:02}", s / 3600, s / 60 % 60, s % 60);
}

}  // namespace

std::size_t EconomyBands::Rank(double p, std::size_t count) {
    if (count == 0) return 0;
    // Nearest rank, returned as a zero-based index, so a percentile is a value some run really had
    // and not an average. Ten runs give indexes 0, 4 and 8 for 10, 50 and 90; four runs give 0, 1
    // and 3. The small subtraction stops a rounding error just above a whole number from raising
    // the rank by one.
    const auto rank = static_cast<std::size_t>(std::ceil(p / 100.0 * static_cast<double>(count) - 1e-9));
    return std::clamp<std::size_t>(rank, 1, count) - 1;
}

std::vector<EconomyBands::Row> EconomyBands::Combine(const std::vector<std::vector<EconomySample>>& runs,
                                                     const std::vector<std::string>& names) {
    std::size_t longest = 0;
    for (const auto& run : runs) longest = std::max(longest, run.size());
    std::vector<Row> rows;
    rows.reserve(longest);
    for (std::size_t i = 0; i < longest; ++i) {
        std::vector<const EconomySample*> at;
        for (std::size_t r = 0; r < runs.size(); ++r) {
            // A shorter run drops out of the later rows; the row's run count shows how many
            // remain.
            if (i >= runs[r].size()) continue;
            const EconomySample& s = runs[r][i];
            // The tolerance lets a sample at 59.99999 seconds count as minute 1 instead of being
            // cut down to 0.
            const auto minute = [](const EconomySample& x) { return static_cast<long long>(x.seconds / 60.0 + 1e-6); };
            if (!at.empty() && minute(s) != minute(*at.front())) {
                throw Error(fmt::format("{}: row {} is at {}, the other runs are at {} there: combine runs of the same "
                                        "length and frame step",
                                        r < names.size() ? names[r] : "a run", i + 2, Clock(s.seconds),
                                        Clock(at.front()->seconds)));
            }
            at.push_back(&s);
        }
        // The list cannot be empty here, since the longest run reaches every index of the loop.
        Row row;
        row.seconds = at.front()->seconds;
        row.minute = static_cast<long long>(row.seconds / 60.0 + 1e-6);
        row.runs = static_cast<int>(at.size());
        row.coins = Amounts(at, &EconomySample::coins);
        row.coinsEarned = Amounts(at, &EconomySample::coinsEarned);
        // Each quantity is sorted on its own, so the medians in one row may come from different
        // runs.
        std::vector<double> incomes;
        for (const EconomySample* s : at) incomes.push_back(s->incomeSec);
        row.incomeSec = SpreadOf<double>(std::move(incomes), std::less<double>(), IncomeText);
        row.customersServed = Counts(at, [](const EconomySample& s) { return s.customersServed; });
        row.roomsBuilt = Counts(at, [](const EconomySample& s) { return static_cast<long long>(s.roomsBuilt); });
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<EconomyBands::Opening> EconomyBands::Openings(const std::vector<std::vector<EconomySample>>& runs) {
    std::vector<Opening> out;
    for (int room = 1; room <= EconomySample::kRooms; ++room) {
        Opening o;
        o.room = room;
        o.runs = static_cast<int>(runs.size());
        std::vector<double> times;
        for (const auto& run : runs) {
            if (run.empty()) continue;
            // A room present in the first sample has no opening time, so it is counted apart and
            // kept out of the percentiles.
            if (run.front().roomsBuilt >= room) {
                ++o.fromStart;
                continue;
            }
            // The time is that of the first sample showing the room, so it is only as fine as the
            // sample spacing.
            const auto it = std::find_if(run.begin(), run.end(), [&](const EconomySample& s) { return s.roomsBuilt >= room; });
            if (it != run.end()) times.push_back(it->seconds);
        }
        // Counts only rooms opened during a run. With five runs, one having the room from the
        // start, three opening it at 60, 120 and 300 seconds and one never, this is 3 and the
        // median is 120.
        o.reached = static_cast<int>(times.size());
        if (!times.empty()) {
            std::sort(times.begin(), times.end());
            o.p10 = times[Rank(10, times.size())];
            o.p50 = times[Rank(50, times.size())];
            o.p90 = times[Rank(90, times.size())];
        }
        out.push_back(o);
    }
    return out;
}

std::string EconomyBands::Header() {
    std::string header = "minute,seconds,runs";
    for (const char* q : kQuantities) header += fmt::format(",{0}_p10,{0}_p50,{0}_p90", q);
    return header;
}

void EconomyBands::Write(std::ostream& out, const std::vector<Row>& rows) {
    out << Header() << '\n';
    for (const Row& r : rows) {
        out << fmt::format("{},{:.3f},{}", r.minute, r.seconds, r.runs);
        for (const Spread* s : {&r.coins, &r.coinsEarned, &r.incomeSec, &r.customersServed, &r.roomsBuilt}) {
            out << ',' << s->p10 << ',' << s->p50 << ',' << s->p90;
        }
        out << '\n';
    }
}

bool EconomyBands::IsCombined(std::string_view text) {
    const std::string header = Header();
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    // The header must end its line, so a table with further columns after these is not accepted.
    return text.substr(0, header.size()) == header &&
           (text.size() == header.size() || text[header.size()] == '\n' || text[header.size()] == '\r');
}

std::vector<EconomyBands::Row> EconomyBands::Read(std::string_view text, const std::string& name) {
    // Always throws, so the code after a call to it runs only on good input.
    const auto fail = [&](int line, int column, const std::string& what) {
        throw Error(fmt::format("{}:{}:{}: {}", name, line, column, what));
    };
    std::vector<CsvRecord> records;
    try {
        records = CsvReader::Parse(text, name);
    } catch (const CsvReader::Error& e) {
        fail(std::max(1, e.Line()), std::max(1, e.Column()), e.Reason());
    }
    if (!IsCombined(text)) fail(1, 1, "expected the header " + Header());
    const std::size_t width = NumberText::Split(Header(), ',').size();
    std::vector<Row> rows;
    for (std::size_t r = 1; r < records.size(); ++r) {
        const CsvRecord& rec = records[r];
        if (rec.fields.size() != width) fail(rec.line, 1, fmt::format("expected {} fields, found {}", width, rec.fields.size()));
        Row row;
        const auto number = [&](std::size_t i, bool amount) {
            const std::string& t = rec.fields[i];
            double v = 0;
            const auto [ptr, ec] = NumberChars::FromChars(t.data(), t.data() + t.size(), v);
            // Amounts need only be well formed for BigDecimal, as they may exceed a double. Other
            // fields must be finite and used up to the last character, so "12x" is refused.
            const bool ok = amount ? BigDecimal::IsWellFormed(t) : (!t.empty() && ec == std::errc() && ptr == t.data() + t.size() && std::isfinite(v));
            if (!ok) fail(rec.line, rec.columns[i], "expected a number, found \"" + t + "\"");
            return v;
        };
        row.minute = static_cast<long long>(number(0, false));
        row.seconds = number(1, false);
        row.runs = static_cast<int>(number(2, false));
        Spread* spreads[5] = {&row.coins, &row.coinsEarned, &row.incomeSec, &row.customersServed, &row.roomsBuilt};
        for (std::size_t q = 0; q < 5; ++q) {
            std::string* parts[3] = {&spreads[q]->p10, &spreads[q]->p50, &spreads[q]->p90};
            for (std::size_t p = 0; p < 3; ++p) {
                // Three leading columns, then three per quantity: the 90th percentile of income (q
                // 2, p 2) is field 11.
                const std::size_t i = 3 + q * 3 + p;
                // Called only for its check; the field's text is stored unchanged. Income, at
                // index 2, is the one quantity checked as a plain number, since it may carry an
                // exponent.
                number(i, q != 2);
                *parts[p] = rec.fields[i];
            }
        }
        rows.push_back(std::move(row));
    }
    // A header alone is refused, so a successful read returns at least one row.
    if (rows.empty()) fail(2, 1, "expected at least the row of minute 0");
    return rows;
}

// Joins the separate medians of each row, so the series need not match any single run.
std::vector<EconomySample> EconomyBands::Median(const std::vector<Row>& rows) {
    std::vector<EconomySample> out;
    out.reserve(rows.size());
    for (const Row& r : rows) {
        EconomySample s;
        s.seconds = r.seconds;
        s.coins = r.coins.p50;
        s.coinsEarned = r.coinsEarned.p50;
        s.incomeSec = std::strtod(r.incomeSec.p50.c_str(), nullptr);
        s.customersServed = std::strtoll(r.customersServed.p50.c_str(), nullptr, 10);
        s.roomsBuilt = static_cast<int>(std::strtol(r.roomsBuilt.p50.c_str(), nullptr, 10));
        out.push_back(std::move(s));
    }
    return out;
}
