/*
 * Computes and publishes the solid-state wear estimate. It gives the days left until wear-out at
 * the usage rate so far, a flag when that falls within 56 days, and a warning level once
 * utilization reaches 95 or 98 percent. The caller supplies utilization in percent and power-on
 * hours.
 */
#include "operations/info/PhysicalDriveWearEstimate.h"

#include "core/AttributeValue.h"
#include "operations/info/PhysicalDrivePublish.h"
#include "schema/vocabulary/PhysicalDriveInfoNames.h"
#include "schema/vocabulary/PhysicalDriveNames.h"

#include <cstdint>

namespace Operations {

namespace {

namespace Drive = Interface::StorageMod::PhysicalDrive;

const double WARNING_DAYS = 56;

// Whole days: 100 - u percent left at u / hours × 24 percent a day. Huge values clamp at the
// largest 32-bit count rather than wrap.
std::uint32_t remainingDays(double days)
{
    // The test is written as !(days >= 0) so that NaN lands here along with negative values and
    // returns 0.
    if (!(days >= 0))
        return 0;
    return days >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(days);
}

const char* utilizationWarning(double utilization)
{
    // 98 and above gives the 2-percent warning, and 95 up to 98 the 5-percent warning.
    return utilization >= 98 ? Drive::ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_2PERCENT
        : utilization >= 95  ? Drive::ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_5PERCENT
                             : Drive::ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_NONE;
}

} // namespace

std::string utilizationText(double utilization)
{
    return Core::AttributeValue(utilization).GetText();
}

void publishWearEstimate(Core::AttributeSource& drive, double utilization, double hours)
{
    bool soon = false;
    const char* warning = Drive::ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_NONE;
    // Both values must be above 0 so the rate in the divisor is nonzero. With utilization 20 and
    // 1000 hours the rate is 0.48 percent a day, so days = 80 / 0.48 = 166.7, published as 166
    // with no 56-day flag.
    if (hours > 0 && utilization > 0) {
        if (utilization > 100)
            utilization = 100;
        // At the clamped 100 percent, days is 0, which sets the 56-day flag.
        const double days = (100 - utilization) / (utilization / hours * 24);
        publish(drive, Drive::ATTR_NAME_EXINFO_SSD_REMAINING_DAYS_UNTIL_WEAROUT, decimal(remainingDays(days)));
        soon = days <= WARNING_DAYS;
        warning = utilizationWarning(utilization);
    }
    publishFlag(drive, Drive::ATTR_NAME_EXINFO_HAS_56DAY_WARNING, soon);
    publish(drive, Drive::ATTR_NAME_EXINFO_HAS_UTILIZATION_WARNING, warning);
}

} // namespace Operations
