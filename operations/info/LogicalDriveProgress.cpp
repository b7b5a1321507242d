/*
 * Arithmetic for the logical drive progress attributes: it turns block counts into percent
 * complete, turns that percent into the share of fault tolerance restored, and formats a percent
 * as text.
 */
#include "operations/info/LogicalDriveProgress.h"

#include <cstdio>

namespace Operations {

bool progressPercent(std::uint64_t total, std::uint64_t left, double& percent)
{
    if (total == 0)
        return false;
    const std::uint64_t done = left < total ? total - left : 0;
    percent = static_cast<double>(done) * 100.0 / static_cast<double>(total);
    return true;
}

bool faultTolerancePercent(std::uint16_t tolerance, std::uint32_t rebuilding, double percent, double& restored)
{
    if (tolerance == 0 || rebuilding > tolerance)
        return false;
    // Each tolerated drive is worth 100/tolerance. Tolerance 2 with 1 drive rebuilding at 50
    // percent gives 50 + 25 = 75.
    restored = 100.0 / tolerance * (tolerance - rebuilding) + percent / tolerance;
    // No drive named as being rebuilt while the rebuild runs would read past 100.
    if (restored > 100.0)
        restored = 100.0;
    return true;
}

std::string percentText(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}

} // namespace Operations
