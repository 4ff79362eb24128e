#pragma once
// Local date-times of the player record (no time zone, like the wall clock the game reads)
// and their saved text form "MM/dd/yyyy HH:mm:ss".
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

// Microseconds reach back to year 1 (nanoseconds would not).
using LocalDateTime = std::chrono::local_time<std::chrono::microseconds>;

class DateTimeText {
public:
    // 01/01/0001 00:00:00, the value of a date that was never set.
    static LocalDateTime MinDate();
    static LocalDateTime Make(int year, unsigned month, unsigned day, int hour = 0, int minute = 0, int second = 0);

    // The local time the record keeps for a system clock reading (GameClock::Now), in the
    // machine's time zone. There is no way back on purpose: the system clock cannot hold
    // the minimum date, so time spans are taken between two LocalDateTime values.
    static LocalDateTime FromSystemTime(std::chrono::system_clock::time_point value);

    // "MM/dd/yyyy HH:mm:ss", 24-hour clock; fractions of a second are cut off.
    static std::string Format(LocalDateTime value);
    // Accepts the written form (one- or two-digit month, day and hour, optional seconds,
    // fraction and AM/PM) and "yyyy-MM-dd[T| ]HH:mm:ss[.fff]"; nothing otherwise.
    static std::optional<LocalDateTime> Parse(std::string_view text);
};
