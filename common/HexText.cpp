#include "common/HexText.h"

#include <cstdio>

namespace Common {

std::string toHexString(const unsigned char& value)
{
    char text[3];
    std::snprintf(text, sizeof text, "%02X", static_cast<unsigned>(value));
    return text;
}

std::string toHexString(const unsigned short& value)
{
    char text[5];
    std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(value));
    return text;
}

std::string toHexString(const void* data, unsigned count, const std::string& separator)
{
    std::string text;
    if (data == nullptr)
        return text;
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    for (unsigned i = 0; i < count; ++i) {
        if (i != 0)
            text += separator;
        text += toHexString(bytes[i]);
    }
    return text;
}

} // namespace Common
