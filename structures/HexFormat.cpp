#include "structures/HexFormat.h"

#include <cstdio>

unsigned char toUnsignedByte(unsigned value)
{
    return static_cast<unsigned char>(value & 0xFFu);
}

namespace Common {

std::string toHexString(const unsigned short& value)
{
    char text[5];
    std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(value));
    return text;
}

} // namespace Common
