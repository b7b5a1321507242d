/*
 * Formats bytes as uppercase hex, two digits each with no separators; {0x12, 0xAB} becomes "12AB".
 */
#include "emulator/kernel/Wire.h"

#include <string>

namespace Emu {
namespace Wire {

std::string hex(const uint8_t* bytes, size_t length)
{
    static const char DIGITS[] = "0123456789ABCDEF";
    std::string text(2 * length, '0');
    for (size_t i = 0; i < length; ++i) {
        text[2 * i] = DIGITS[bytes[i] >> 4];
        text[2 * i + 1] = DIGITS[bytes[i] & 0x0F];
    }
    return text;
}

} // namespace Wire
} // namespace Emu
