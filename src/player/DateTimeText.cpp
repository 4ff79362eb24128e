/*
 * Converts between local wall-clock values, system clock readings and the saved text. Parse tries
 * the month-first form and then the ISO form; both walk a Cursor over the text, collect Fields and
 * let Build check the ranges before Make computes the value. Format writes the form that
 * ParseInvariant reads, so a saved date comes back the same to the second. Only FromSystemTime
 * consults the time zone.
 */
#include "player/DateTimeText.h"

#include <fmt/format.h>

#include <cctype>
#include <ctime>

namespace {

using namespace std::chrono;

// A small cursor over the text; each Read… returns false without moving on a mismatch.
class Cursor {
public:
    explicit Cursor(std::string_view text) : m_text(text) {}

    bool AtEnd() const { return m_pos == m_text.size(); }
    bool Peek(char c) const { return m_pos < m_text.size() && m_text[m_pos] == c; }
    bool Take(char c) {
        if (!Peek(c)) return false;
        ++m_pos;
        return true;
    }
    // minDigits..maxDigits decimal digits.
    bool ReadNumber(int minDigits, int maxDigits, int& value) {
        std::size_t end = m_pos;
        value = 0;
        // Digits beyond maxDigits stay in the text for the next step to trip over: reading "123/"
        // with a maximum of 2 takes 12, and the Take('/') that follows fails on the 3.
        while (end < m_text.size() && end - m_pos < static_cast<std::size_t>(maxDigits) &&
               std::isdigit(static_cast<unsigned char>(m_text[end]))) {
            value = value * 10 + (m_text[end] - '0');
            ++end;
        }
        if (end - m_pos < static_cast<std::size_t>(minDigits)) return false;
        m_pos = end;
        return true;
    }
    void SkipDigits() {
        while (m_pos < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[m_pos]))) ++m_pos;
    }
    // Only the text is raised to upper case, so `word` must be given in capitals; "PM" then
    // matches "pm" and "Pm" as well.
    bool TakeWord(std::string_view word) {
        if (m_text.size() - m_pos < word.size()) return false;
        for (std::size_t i = 0; i < word.size(); ++i) {
            if (std::toupper(static_cast<unsigned char>(m_text[m_pos + i])) != word[i]) return false;
        }
        m_pos += word.size();
        return true;
    }

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
};

struct Fields {
    // The zeros matter for the time fields: a text that holds a date alone becomes midnight, and
    // one without seconds gets second 0.
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

std::optional<LocalDateTime> Build(const Fields& f) {
    // No lower bound is needed for the time fields because ReadNumber accepts no sign. Make checks
    // nothing, so every range has to be settled here.
    if (f.year < 1 || f.year > 9999 || f.hour > 23 || f.minute > 59 || f.second > 59) return std::nullopt;
    const year_month_day date{year{f.year}, month{static_cast<unsigned>(f.month)}, day{static_cast<unsigned>(f.day)}};
    // ok() knows the month lengths and leap years: 02/29/2024 passes, 02/29/2023 and day 0 do not.
    if (!date.ok()) return std::nullopt;
    return DateTimeText::Make(f.year, static_cast<unsigned>(f.month), static_cast<unsigned>(f.day), f.hour, f.minute,
                              f.second);
}

// hh:mm[:ss[.fff]] after the date.
bool ReadTime(Cursor& c, Fields& f, int hourMinDigits) {
    if (!c.ReadNumber(hourMinDigits, 2, f.hour) || !c.Take(':') || !c.ReadNumber(2, 2, f.minute)) return false;
    if (c.Take(':')) {
        if (!c.ReadNumber(2, 2, f.second)) return false;
        // The fraction is read past but not kept, so "12:30:45.9" gives second 45.
        if (c.Take('.')) c.SkipDigits();
    }
    return true;
}

std::optional<LocalDateTime> ParseInvariant(std::string_view text) {
    Cursor c(text);
    Fields f;
    if (!c.ReadNumber(1, 2, f.month) || !c.Take('/') || !c.ReadNumber(1, 2, f.day) || !c.Take('/') ||
        !c.ReadNumber(4, 4, f.year)) {
        return std::nullopt;
    }
    if (c.AtEnd()) return Build(f);
    if (!c.Take(' ') || !ReadTime(c, f, 1)) return std::nullopt;
    if (c.Take(' ')) {
        const bool pm = c.TakeWord("PM");
        if (!pm && !c.TakeWord("AM")) return std::nullopt;
        if (f.hour < 1 || f.hour > 12) return std::nullopt;
        // The remainder turns 12 into 0 before the half day is added: 12 AM becomes 0, 12 PM
        // becomes 12 and 3 PM becomes 15. Without a suffix the hour is taken as 24-hour time.
        f.hour = f.hour % 12 + (pm ? 12 : 0);
    }
    // Anything left over rejects the whole text, so a date with trailing characters is never half
    // accepted.
    if (!c.AtEnd()) return std::nullopt;
    return Build(f);
}

std::optional<LocalDateTime> ParseIso(std::string_view text) {
    Cursor c(text);
    Fields f;
    if (!c.ReadNumber(4, 4, f.year) || !c.Take('-') || !c.ReadNumber(2, 2, f.month) || !c.Take('-') ||
        !c.ReadNumber(2, 2, f.day)) {
        return std::nullopt;
    }
    if (c.AtEnd()) return Build(f);
    if (!(c.Take('T') || c.Take(' ')) || !ReadTime(c, f, 2) || !c.AtEnd()) return std::nullopt;
    return Build(f);
}

}  // namespace

LocalDateTime DateTimeText::MinDate() { return Make(1, 1, 1); }

LocalDateTime DateTimeText::Make(int y, unsigned m, unsigned d, int hour, int minute, int second) {
    const local_days date{year{y} / month{m} / day{d}};
    // The time is added as durations, so values out of range would roll over instead of failing:
    // hour 24 gives midnight of the next day.
    return LocalDateTime{date} + hours{hour} + minutes{minute} + seconds{second};
}

LocalDateTime DateTimeText::FromSystemTime(system_clock::time_point value) {
    // floor, unlike a cast, also rounds down before 1970, which keeps the remainder added back
    // below from being negative.
    const auto whole = floor<seconds>(value);
    const std::time_t t = system_clock::to_time_t(whole);
    std::tm local{};
    localtime_r(&t, &local);
    // tm counts years from 1900 and months from 0, hence the two corrections.
    return Make(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1), static_cast<unsigned>(local.tm_mday),
                local.tm_hour, local.tm_min, local.tm_sec) +
           duration_cast<microseconds>(value - whole);
}

std::string DateTimeText::Format(LocalDateTime value) {
    const auto whole = floor<seconds>(value);
    // Flooring to the day keeps the time of day between 0 and 86399 seconds even before 1970: one
    // second before the epoch prints as 12/31/1969 23:59:59.
    const auto dayStart = floor<days>(whole);
    const year_month_day date{dayStart};
    const hh_mm_ss time{whole - dayStart};
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", static_cast<unsigned>(date.month()),
                       static_cast<unsigned>(date.day()), static_cast<int>(date.year()), time.hours().count(),
                       time.minutes().count(), time.seconds().count());
}

std::optional<LocalDateTime> DateTimeText::Parse(std::string_view text) {
    // The order of the two attempts cannot change a result: on "2024-01-05" the first parser reads
    // 20 as the month, finds no "/" and gives up.
    if (auto value = ParseInvariant(text)) return value;
    return ParseIso(text);
}
