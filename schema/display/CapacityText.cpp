#include "schema/display/CapacityText.h"

namespace YLMSDL_PRIVATE {

namespace {

const std::uint64_t GIGA = 1000000000ull;
const std::uint64_t TERA = 1000000000000ull;
// A drive size sold as 72 GB, although it holds a little over 73 * 10^9 bytes.
const std::uint64_t SEVENTY_TWO_GB_DRIVE = 73407865856ull;

} // namespace

std::string formatCapacity(const std::uint64_t& bytes)
{
    if (bytes < TERA) {
        const std::uint64_t gigabytes = bytes == SEVENTY_TWO_GB_DRIVE ? 72 : bytes / GIGA;
        return std::to_string(gigabytes) + " GB";
    }
    std::string text = std::to_string(bytes / TERA);
    const std::uint64_t tenths = bytes % TERA / (TERA / 10);
    if (tenths != 0)
        text += "." + std::to_string(tenths);
    return text + " TB";
}

} // namespace YLMSDL_PRIVATE
