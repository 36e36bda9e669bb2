#pragma once

#include <cstdint>
#include <optional>

namespace platform::system {

// The device's calendar date in its own time zone: the full year, the month counted from 0 and
// the day of the month. Tests set a date of their own, which stands until they clear it.
struct LocalDate {
    int32_t year = 1970;
    int32_t month = 0;
    int32_t date = 1;

    static LocalDate today();
    static void setForTesting(std::optional<LocalDate> date);

    bool operator==(const LocalDate&) const = default;
};

}  // namespace platform::system
