#pragma once

#include <cstdint>
#include <string>

namespace YLMSDL_PRIVATE {

// A drive's capacity in decimal units: whole gigabytes below 10^12 bytes ("146 GB"), else
// terabytes with their tenths digit when it is not 0 ("1 TB", "1.9 TB"); nothing is rounded.
std::string formatCapacity(const std::uint64_t& bytes);

} // namespace YLMSDL_PRIVATE
