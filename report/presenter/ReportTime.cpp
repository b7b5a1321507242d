/*
 * Formats the current local time as a weekday-month-day-year date followed by a 12-hour clock with
 * AM or PM.
 */
#include "report/presenter/ReportTime.h"

#include "common/Time.h"

#include <cstdio>
#include <ctime>

namespace YLMSDL_PRIVATE {

std::string formatDateTime()
{
    // Common::time reads the clock seam and converts with localtime_r: no shared buffer.
    const Common::time now;
    char date[90];
    // strftime returns 0 when the text does not fit, and the date is then left empty.
    if (std::strftime(date, sizeof date, "%A %B %d, %Y", &now.m_local) == 0)
        date[0] = '\0';
    const unsigned hour = static_cast<unsigned>(now.m_local.tm_hour);
    // Hour 0 shows as 12 AM, hour 12 as 12 PM and hour 15 as 3 PM.
    const unsigned shownHour = hour % 12 == 0 ? 12 : hour % 12;
    char text[160];
    std::snprintf(text, sizeof text, "%s %u:%02u:%02u%s", date, shownHour, static_cast<unsigned>(now.m_local.tm_min),
                  static_cast<unsigned>(now.m_local.tm_sec), hour < 12 ? "AM" : "PM");
    return text;
}

} // namespace YLMSDL_PRIVATE
