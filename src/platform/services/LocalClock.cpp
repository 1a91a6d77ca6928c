/*
 * Reads the local time from the system or from one fixed moment, and checks, parses and formats
 * such times. The fixed moment is shared by the whole program: Now and NowMs both look at it
 * first, so they agree while it is set. FromMs, Valid, Parse and Format ignore it.
 */
#include "platform/services/LocalClock.h"
#include "platform/core/Engine.h"
#include <charconv>
#include <chrono>
#include <ctime>
#include <spdlog/fmt/fmt.h>

namespace furrow {
namespace {

std::optional<LocalTime> g_fixed;

FURROW_STATIC_RESET([] { g_fixed.reset(); })

bool Leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// `m` must be 1 to 12, since it indexes the table; Valid checks the month before calling.
int DaysIn(int y, int m) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && Leap(y) ? 29 : days[m - 1];
}

// std::tm counts years from 1900 and months from 0, so both are shifted here and shifted back in
// NowMs.
LocalTime FromTm(const std::tm& tm) {
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

// Digits only, exactly `width` of them.
bool Number(std::string_view s, std::size_t at, std::size_t width, int& out) {
    if (at + width > s.size()) return false;
    // The digit check comes first because from_chars would accept a minus sign and stop quietly at
    // a stray character.
    for (std::size_t i = at; i < at + width; ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    std::from_chars(s.data() + at, s.data() + at + width, out);
    return true;
}

} // namespace

LocalTime LocalClock::Now() {
    if (g_fixed) return *g_fixed;
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return FromTm(tm);
}

std::int64_t LocalClock::NowMs() {
    if (!g_fixed) {
        using namespace std::chrono;
        return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    }
    std::tm tm{};
    tm.tm_year = g_fixed->year - 1900;
    tm.tm_mon = g_fixed->month - 1;
    tm.tm_mday = g_fixed->day;
    tm.tm_hour = g_fixed->hour;
    tm.tm_min = g_fixed->minute;
    tm.tm_sec = g_fixed->second;
    // A negative value lets mktime work out whether daylight saving applies on that date; 0 would
    // claim that it does not.
    tm.tm_isdst = -1;
    // A fixed moment has no fraction, so the result is a multiple of 1000 and repeated calls
    // return equal stamps.
    return static_cast<std::int64_t>(std::mktime(&tm)) * 1000;
}

LocalTime LocalClock::FromMs(std::int64_t ms) {
    std::time_t t = static_cast<std::time_t>(ms / 1000);
    std::tm tm{};
    // A stamp that cannot be converted gives the default LocalTime, 1970-01-01 00:00:00.
    if (!localtime_r(&t, &tm)) return {};
    return FromTm(tm);
}

void LocalClock::SetFixed(const LocalTime& t) { g_fixed = t; }
void LocalClock::Clear() { g_fixed.reset(); }
bool LocalClock::IsFixed() { return g_fixed.has_value(); }

bool LocalClock::Valid(const LocalTime& t) {
    if (t.year < 1970 || t.year > 9999 || t.month < 1 || t.month > 12) return false;
    if (t.day < 1 || t.day > DaysIn(t.year, t.month)) return false;
    return t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59 && t.second >= 0 && t.second <= 59;
}

std::optional<LocalTime> LocalClock::Parse(std::string_view date, std::string_view time) {
    LocalTime t;
    // Sizes and separators are settled before the digits are read at fixed positions, so
    // "2024-3-01" is refused here.
    if (date.size() != 10 || date[4] != '-' || date[7] != '-') return std::nullopt;
    if (time.size() != 8 || time[2] != ':' || time[5] != ':') return std::nullopt;
    if (!Number(date, 0, 4, t.year) || !Number(date, 5, 2, t.month) || !Number(date, 8, 2, t.day)) return std::nullopt;
    if (!Number(time, 0, 2, t.hour) || !Number(time, 3, 2, t.minute) || !Number(time, 6, 2, t.second))
        return std::nullopt;
    // Well-formed digits can still name no real day: 2023-02-29 fails because DaysIn gives 28,
    // while 2024-02-29 passes.
    if (!Valid(t)) return std::nullopt;
    return t;
}

std::string LocalClock::Format(const LocalTime& t) {
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", t.year, t.month, t.day, t.hour, t.minute, t.second);
}

} // namespace furrow
