/*
 * Gives the date a test has set, or else the system clock's date in local time; if the conversion
 * fails, the defaults of LocalDate stand.
 */
#include "platform/system/LocalDate.h"

#include <ctime>

namespace platform::system {
namespace {

std::optional<LocalDate>& dateSetByTest() {
    static std::optional<LocalDate> date;
    return date;
}

}  // namespace

LocalDate LocalDate::today() {
    if (dateSetByTest()) return *dateSetByTest();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local)) return LocalDate{};
    // tm_year counts from 1900, so 124 becomes 2024; tm_mon already counts from 0.
    return LocalDate{local.tm_year + 1900, local.tm_mon, local.tm_mday};
}

void LocalDate::setForTesting(std::optional<LocalDate> date) {
    dateSetByTest() = date;
}

}  // namespace platform::system
