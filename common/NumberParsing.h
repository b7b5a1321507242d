#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "common/StringUtils.h"

// Lenient readers of numbers published as text. None reports an error except
// HexToUInt32; callers decide what a bad value means.

namespace Common {
// The value of one hexadecimal digit, either case; -1 for any other character.
int hexDigitValue(char c);
} // namespace Common

// Leading white space, an optional sign, then decimal digits up to the first
// other byte. The value wraps in the width of T and a "-" negates it modulo
// that width; text without digits gives 0.
template <typename T>
void ParseDecimal(T& out, const std::string& text)
{
    static_assert(std::is_integral<T>::value && !std::is_same<T, bool>::value,
                  "ParseDecimal reads integers");
    // Unsigned arithmetic so that wrapping is defined for signed T as well.
    using Unsigned = typename std::make_unsigned<T>::type;

    std::string::size_type i = 0;
    while (i < text.size() && IsWhiteSpace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    Unsigned value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = static_cast<Unsigned>(value * 10u + static_cast<Unsigned>(text[i] - '0'));
    if (negative)
        value = static_cast<Unsigned>(0u - value);
    out = static_cast<T>(value);
}

template <typename T>
T ToNumber(const std::string& text)
{
    T value = 0;
    ParseDecimal(value, text);
    return value;
}

unsigned char StringToU8(const std::string& text);
unsigned long long StringToU64(const std::string& text);

// The leading decimal floating-point number of the text (strtod rules),
// narrowed to single precision; 0 when the text does not start with one.
float toFloat(const std::string& text);

// Strict: no prefix, at most 8 digits. Returns 0 on success, 1 for an empty
// text, 2 for more than 8 characters (out untouched in both cases), 4 for a
// character that is not a hexadecimal digit.
int HexToUInt32(const std::string& text, unsigned int& out);

// Lenient: an optional "0x" or "x" prefix, then the value of the trailing run
// of hexadecimal digits, at most as many as the type holds.
std::uint8_t HexTextToU8(const std::string& text);
std::uint16_t HexTextToU16(const std::string& text);
std::uint32_t HexTextToU32(const std::string& text);
std::uint64_t HexTextToU64(const std::string& text);

std::uint8_t HexToByte(const std::string& text);
// Every two characters become one byte; an odd last character is read alone.
std::string HexToBytes(const std::string& text);
