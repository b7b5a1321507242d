#include "emulator/kernel/Wire.h"

#include <cstdio>

namespace Emu {
namespace Wire {

std::string hex(const uint8_t* bytes, size_t length)
{
    std::string text;
    char digits[3];
    for (size_t i = 0; i < length; ++i) {
        std::snprintf(digits, sizeof digits, "%02X", bytes[i]);
        text += digits;
    }
    return text;
}

} // namespace Wire
} // namespace Emu
