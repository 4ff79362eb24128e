/*
 * Checks the conversion between local date values and text in both directions, and from the system
 * clock to local time. Formatting has one fixed form, while parsing takes several and answers with
 * an empty optional for anything else. The clock test changes the process-wide TZ variable and
 * puts it back afterwards.
 */
#include "player/DateTimeText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace {

TEST(DateTimeTextTest, FormatsMonthDayYearWithA24HourClock) {
    EXPECT_EQ(DateTimeText::Format(DateTimeText::MinDate()), "01/01/0001 00:00:00");
    EXPECT_EQ(DateTimeText::Format(DateTimeText::Make(2026, 12, 23, 18, 5, 9)), "12/23/2026 18:05:09");
    EXPECT_EQ(DateTimeText::Format(DateTimeText::Make(9999, 12, 31, 23, 59, 59)), "12/31/9999 23:59:59");
    // Fractions of a second are cut, not rounded.
    const auto almost = DateTimeText::Make(2024, 2, 29, 23, 59, 59) + std::chrono::microseconds(999999);
    EXPECT_EQ(DateTimeText::Format(almost), "02/29/2024 23:59:59");
}

// Month and day may lack their leading zero in the slashed form, and seconds or the whole time may
// be left out. With a day half, 12 PM stays 12, 12 AM becomes 0, and 1 pm becomes 13.
TEST(DateTimeTextTest, ParsesTheInvariantForms) {
    const auto noon = DateTimeText::Make(2024, 3, 5, 12, 7, 0);
    const struct {
        const char* text;
        LocalDateTime value;
    } cases[] = {
        {"01/01/0001 00:00:00", DateTimeText::MinDate()},
        {"03/05/2024 12:07:00", noon},
        {"3/5/2024 12:07:00", noon},
        {"3/5/2024 12:07", noon},
        {"3/5/2024 12:07:00.1234567", noon},
        {"3/5/2024 12:07:00 PM", noon},
        {"3/5/2024 12:07:00 AM", DateTimeText::Make(2024, 3, 5, 0, 7, 0)},
        {"3/5/2024 1:07:00 pm", DateTimeText::Make(2024, 3, 5, 13, 7, 0)},
        {"03/05/2024", DateTimeText::Make(2024, 3, 5)},
        {"2024-03-05T12:07:00", noon},
        {"2024-03-05 12:07:00.500", noon},
        {"2024-03-05", DateTimeText::Make(2024, 3, 5)},
    };
    for (const auto& c : cases) {
        const auto parsed = DateTimeText::Parse(c.text);
        ASSERT_TRUE(parsed.has_value()) << c.text;
        // Cut to whole seconds, so the forms with a fraction can share the same expected value.
        EXPECT_EQ(std::chrono::floor<std::chrono::seconds>(*parsed), c.value) << c.text;
    }
}

TEST(DateTimeTextTest, RejectsTextThatIsNoDate) {
    // Several entries break a single rule: 2024 is a leap year but has no February 30, year 0 lies
    // before the minimum date, hour 13 does not go with PM, and leading blanks, two-digit years
    // and zone letters are refused.
    for (const char* text : {"", "yesterday", "13/01/2024 00:00:00", "02/30/2024 00:00:00", "01/01/0000 00:00:00",
                             "01/01/2024 24:00:00", "01/01/2024 10:60:00", "01/01/2024 10:00:00 XM",
                             "01/01/2024 13:00:00 PM", "01/01/24 10:00:00", "01/01/2024 10:00:00Z",
                             "2024-1-5T10:00:00", " 01/01/2024 10:00:00"}) {
        EXPECT_FALSE(DateTimeText::Parse(text).has_value()) << text;
    }
}

}  // namespace

namespace {

TEST(DateTimeTextTest, SystemClockReadingsBecomeLocalTimeInTheMachineZone) {
    using namespace std::chrono;
    const auto noonUtc = sys_days{year{2024} / 7 / 1} + hours{12} + milliseconds{250};
    const char* zone = std::getenv("TZ");
    // Copied into a string because setenv may invalidate the pointer from getenv. An unset TZ is
    // kept apart from an empty one.
    const std::optional<std::string> savedZone = zone ? std::optional<std::string>(zone) : std::nullopt;
    ASSERT_EQ(::setenv("TZ", "UTC", 1), 0);
    ::tzset();
    // The 250 milliseconds survive the conversion; only Format drops them.
    EXPECT_EQ(DateTimeText::FromSystemTime(noonUtc), DateTimeText::Make(2024, 7, 1, 12, 0, 0) + milliseconds{250});
    ASSERT_EQ(::setenv("TZ", "Asia/Shanghai", 1), 0);  // UTC+8 all year
    ::tzset();
    // Noon UTC plus eight hours is 20:00 on the same day.
    EXPECT_EQ(DateTimeText::Format(DateTimeText::FromSystemTime(noonUtc)), "07/01/2024 20:00:00");
    savedZone ? ::setenv("TZ", savedZone->c_str(), 1) : ::unsetenv("TZ");
    ::tzset();
    // Time away is taken between local values, which reach back to the minimum date.
    const auto away = DateTimeText::FromSystemTime(system_clock::now()) - DateTimeText::MinDate();
    // The bound is 17,739,000 hours, with leap days left out. A 64-bit count of nanoseconds spans
    // only about 292 years, so local values need a coarser tick to reach back to year 1.
    EXPECT_GT(duration_cast<hours>(away).count(), 2025LL * 365 * 24);
}

}  // namespace
