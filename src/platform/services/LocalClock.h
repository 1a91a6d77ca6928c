#pragma once
// The device's local date and time, as the player's clock shows it. Tests
// and scenarios stand the clock at a given moment (SetFixed): it then reads
// that moment until it is set again or cleared; a new engine clears it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace furrow {

struct LocalTime {
    int year = 1970, month = 1, day = 1;  // month 1-12, day 1-31
    int hour = 0, minute = 0, second = 0;
    bool operator==(const LocalTime&) const = default;
};

class LocalClock {
public:
    static LocalTime Now();
    // Milliseconds since 1970 of Now(), for ordering what was written when.
    static std::int64_t NowMs();
    static void SetFixed(const LocalTime& t);
    static void Clear();
    static bool IsFixed();

    // A real moment of the calendar (days of the month and leap years
    // counted), years 1970 to 9999.
    static bool Valid(const LocalTime& t);
    // "YYYY-MM-DD" and "HH:MM:SS", two digits where shown; nothing for
    // anything else or a moment that does not exist.
    static std::optional<LocalTime> Parse(std::string_view date, std::string_view time);
    // "YYYY-MM-DD HH:MM:SS".
    static std::string Format(const LocalTime& t);
    // The moment of a stamp from NowMs, in local time.
    static LocalTime FromMs(std::int64_t ms);
};

} // namespace furrow
