#pragma once

#include <cstdint>
#include <string>

// Byte counts as sizes in decimal or binary units. Drive capacities are formatCapacity of
// schema/display/CapacityText.h, which the drive display names share.
namespace YLMSDL_PRIVATE {

// The count in the largest unit it reaches (kilo to peta, powers of 1000 or of 1024),
// truncated, without suffix; `unitExponent` receives the unit's power of ten (0 for bytes,
// 3, 6, 9, 12, 15). The tenths digit, truncated too, follows always with showTenths, and
// otherwise only when it is not 0 and suppressTenths is false.
std::string scaleByteCount(std::uint64_t count, bool binary, int& unitExponent, bool showTenths, bool suppressTenths);

// scaleByteCount followed by the unit: " KiB" ... " PiB" when binary and not plainUnitNames,
// " KB" ... " PB" otherwise; counts below one kilo unit are bare numbers.
std::string formatByteSize(std::uint64_t count, bool binary, bool showTenths, bool plainUnitNames);

} // namespace YLMSDL_PRIVATE
