/*
 * Converts between calendar fields, text and a plain count of seconds, so that two local times can
 * be compared by subtraction. The calendar arithmetic ignores time zones; only SystemLocalNow
 * consults the machine's zone.
 */
#include "game/services/LocalClock.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <algorithm>

namespace game {
namespace {

std::chrono::year_month_day Ymd(const LocalDateTime& t) {
    return std::chrono::year{t.year} / std::chrono::month{static_cast<unsigned>(t.month)} /
           std::chrono::day{static_cast<unsigned>(t.day)};
}

}  // namespace

long long SecondsSinceYearOne(const LocalDateTime& t) {
    using namespace std::chrono;
    static const sys_days kYearOne = year{1} / January / 1;
    long long days = (sys_days(Ymd(t)) - kYearOne).count();
    // Day 2 of year 1 at 01:00:00 gives 1 * 86400 + 3600 = 90000.
    return days * 86400LL + t.hour * 3600LL + t.minute * 60LL + t.second;
}

std::string FormatDate(const LocalDateTime& t) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", t.year, t.month, t.day);
    return buffer;
}

std::optional<LocalDateTime> ParseDate(const std::string& text) {
    int year = 0, month = 0, day = 0, used = 0;
    // %n stores how many characters were read and is not counted in the result, so a full match
    // returns 3.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%n", &year, &month, &day, &used) != 3) return std::nullopt;
    // Text left after the day is refused. sscanf itself would accept leading blanks and plus
    // signs, so these are ruled out separately.
    if (used != static_cast<int>(text.size()) || text.find_first_of("+ ") != std::string::npos) return std::nullopt;
    LocalDateTime t;
    t.year = year;
    t.month = month;
    t.day = day;
    // The lower bounds come first because Ymd casts month and day to unsigned; ok() then refuses
    // days such as February 30.
    if (year < 1 || month < 1 || day < 1 || !Ymd(t).ok()) return std::nullopt;
    return t;
}

LocalDateTime SystemLocalNow() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    LocalDateTime t;
    // tm_year counts from 1900 and tm_mon from 0.
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.day = local.tm_mday;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    t.second = std::min(local.tm_sec, 59);  // a leap second reads as the one before
    return t;
}

}  // namespace game
