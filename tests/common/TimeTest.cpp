/*
 * Checks that a time value takes its seconds from the installed clock and renders local time as
 * colon-separated fields, both directly and through its Convertible base.
 */
#include "common/Clock.h"
#include "common/Time.h"

#include <gtest/gtest.h>

namespace {

// Turns calendar fields into seconds as mktime reads them in the local zone, with tm_isdst -1
// letting mktime decide daylight saving, so the expected text holds in whatever zone the test
// runs.
time_t localSeconds(int year, int month, int day, int hour, int minute, int second)
{
    tm local = {};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    return mktime(&local);
}

TEST(CommonTime, ToStringGivesTheLocalTimeWithColons)
{
    struct Case {
        int year, month, day, hour, minute, second;
        const char* text;
    };
    const Case cases[] = {
        {2015, 3, 7, 14, 5, 9, "2015:03:07:14:05:09"},
        {1999, 12, 31, 23, 59, 59, "1999:12:31:23:59:59"},
        {2024, 1, 1, 0, 0, 0, "2024:01:01:00:00:00"},
    };
    for (const Case& c : cases) {
        Common::FakeClock clock(localSeconds(c.year, c.month, c.day, c.hour, c.minute, c.second));
        // Installs the fake clock for this iteration so the time constructed next reads its fixed
        // seconds.
        Common::ScopedClock installed(clock);
        const Common::time now;
        EXPECT_EQ(c.text, now.toString());
        EXPECT_EQ(clock.now(), now.m_seconds);
        EXPECT_EQ(c.month - 1, now.m_local.tm_mon);
        EXPECT_EQ(c.year - 1900, now.m_local.tm_year);
    }
}

TEST(CommonTime, ToStringThroughTheConvertibleBase)
{
    Common::FakeClock clock(localSeconds(2015, 3, 7, 14, 5, 9));
    Common::ScopedClock installed(clock);
    const Common::time now;
    const Common::Convertible& value = now;
    EXPECT_EQ("2015:03:07:14:05:09", value.toString());
}

} // namespace
