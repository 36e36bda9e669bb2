#include "platform/system/LocalDate.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

using platform::system::LocalDate;

namespace {

// The calendar date of a moment in the zone TZ names now.
LocalDate localDateAt(std::time_t moment) {
    std::tm local{};
    localtime_r(&moment, &local);
    return LocalDate{local.tm_year + 1900, local.tm_mon, local.tm_mday};
}

// Sets TZ for one test and puts the old value back.
class ZoneForTest {
public:
    explicit ZoneForTest(const char* zone) {
        if (const char* old = std::getenv("TZ")) _old = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneForTest() {
        if (_old)
            setenv("TZ", _old->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> _old;
};

}  // namespace

TEST(LocalDate, TheDeviceDateFollowsItsTimeZoneWithTheMonthCountedFromZero) {
    // Fourteen hours east and twelve west of UTC: the two dates differ by one or two days, and
    // each is the date of that zone at the moment asked.
    for (const char* zone : {"UTC0", "XST-14", "YST12"}) {
        ZoneForTest inZone(zone);
        const std::time_t before = std::time(nullptr);
        const LocalDate today = LocalDate::today();
        const std::time_t after = std::time(nullptr);
        EXPECT_TRUE(today == localDateAt(before) || today == localDateAt(after)) << zone;
        EXPECT_GE(today.month, 0) << zone;
        EXPECT_LE(today.month, 11) << zone;
        EXPECT_GE(today.date, 1) << zone;
        EXPECT_LE(today.date, 31) << zone;
        EXPECT_GE(today.year, 2000) << zone;
    }
}

TEST(LocalDate, ADateSetByATestStandsUntilItIsCleared) {
    LocalDate::setForTesting(LocalDate{2014, 2, 5});
    EXPECT_EQ(LocalDate::today(), (LocalDate{2014, 2, 5}));
    EXPECT_EQ(LocalDate::today().month, 2) << "March";
    LocalDate::setForTesting(std::nullopt);
    const std::time_t before = std::time(nullptr);
    const LocalDate today = LocalDate::today();
    EXPECT_TRUE(today == localDateAt(before) || today == localDateAt(std::time(nullptr)));
}
