/*
 * Formats bytes and integers as upper-case hex through a single nibble-table step, and parses hex
 * text back into bytes. Each formatter appends two characters per byte, with the most significant
 * byte first in the integer overloads. Parsing takes the text two characters at a time through
 * HexToByte.
 */
#include "common/HexText.h"

#include "common/NumberParsing.h"

#include <algorithm>

namespace Common {

namespace {

const char DIGITS[] = "0123456789ABCDEF";

} // namespace

void putHexByte(char* out, unsigned char value)
{
    // High nibble first: 0xA7 gives DIGITS[10], 'A', then DIGITS[7], '7'.
    out[0] = DIGITS[value >> 4];
    out[1] = DIGITS[value & 0x0F];
}

void appendHexByte(std::string& text, unsigned char value)
{
    char digits[2];
    putHexByte(digits, value);
    text.append(digits, 2);
}

std::string toHexString(const unsigned char& value)
{
    std::string text;
    appendHexByte(text, value);
    return text;
}

std::string toHexString(const unsigned short& value)
{
    std::string text;
    appendHexByte(text, static_cast<unsigned char>(value >> 8));
    appendHexByte(text, static_cast<unsigned char>(value & 0xFF));
    return text;
}

std::string toHexString(const unsigned int& value)
{
    std::string text;
    // Shifts of 24, 16, 8 and 0 give the bytes from most to least significant: 0x12AB00FF becomes
    // "12AB00FF".
    for (int shift = 24; shift >= 0; shift -= 8)
        appendHexByte(text, static_cast<unsigned char>(value >> shift));
    return text;
}

std::string toHexString(const void* data, unsigned count, const std::string& separator)
{
    std::string text;
    if (data == nullptr || count == 0)
        return text;
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    // Room for two digits and one separator per byte, so appending never reallocates.
    text.reserve(count * (2 + separator.size()));
    for (unsigned i = 0; i < count; ++i) {
        if (i != 0)
            text += separator;
        appendHexByte(text, bytes[i]);
    }
    return text;
}

void hexToBytes(const std::string& text, unsigned char* buffer, unsigned int length)
{
    if (buffer == nullptr)
        return;
    // Whole character pairs only: a 5-character text gives 2 bytes, and a buffer length of 1 stops
    // after the first byte.
    const std::string::size_type count = std::min<std::string::size_type>(length, text.size() / 2);
    for (std::string::size_type index = 0; index < count; ++index)
        buffer[index] = HexToByte(text.substr(2 * index, 2));
}

} // namespace Common
