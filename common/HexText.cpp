#include "common/HexText.h"

#include "common/NumberParsing.h"

#include <algorithm>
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

std::string toHexString(const unsigned int& value)
{
    char text[9];
    std::snprintf(text, sizeof text, "%08X", value);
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

void hexToBytes(const std::string& text, unsigned char* buffer, unsigned int length)
{
    if (buffer == nullptr)
        return;
    const std::string::size_type count = std::min<std::string::size_type>(length, text.size() / 2);
    for (std::string::size_type index = 0; index < count; ++index)
        buffer[index] = HexToByte(text.substr(2 * index, 2));
}

} // namespace Common
