#pragma once
// The device's local calendar date and time, as the daily check reads it. Services::LocalNow
// gives the current one; tests install a clock of their own.
#include <optional>
#include <string>

namespace game {

struct LocalDateTime {
    int year = 1, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
    bool operator==(const LocalDateTime&) const = default;
};

// Seconds from 0001-01-01 00:00:00 on the local calendar (no time zone involved).
long long SecondsSinceYearOne(const LocalDateTime& t);
// "yyyy-MM-dd".
std::string FormatDate(const LocalDateTime& t);
// Reads "yyyy-MM-dd" (month and day may have one digit); nothing for any other text or a day
// that does not exist.
std::optional<LocalDateTime> ParseDate(const std::string& text);
// The machine's clock in its local time zone.
LocalDateTime SystemLocalNow();

}  // namespace game
