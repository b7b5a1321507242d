/*
 * Turns text into numbers without reporting errors, except for HexToUInt32. The decimal readers go
 * through ParseDecimal. The lenient hex readers go through TrailingHexValue, which strips a prefix
 * and reads digits from the right end.
 */
#include "common/NumberParsing.h"

#include <cstdlib>
#include <cstring>

namespace {

std::string WithoutHexPrefix(const std::string& text)
{
    // "0x" alone is too short to strip and stays as it is, giving 0 because 'x' is not a digit.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        return text.substr(2);
    if (text.size() > 1 && (text[0] == 'x' || text[0] == 'X'))
        return text.substr(1);
    return text;
}

std::uint64_t TrailingHexValue(const std::string& text, unsigned maxDigits)
{
    const std::string digits = WithoutHexPrefix(text);
    std::uint64_t value = 0;
    unsigned shift = 0;
    // Reads right to left until a non-digit or until maxDigits digits: "0x123" with maxDigits 2
    // yields 0x23, and "zz1F" yields 31.
    for (std::string::size_type i = digits.size(); i > 0 && shift < maxDigits * 4; --i) {
        const int digit = Common::hexDigitValue(digits[i - 1]);
        if (digit < 0)
            break;
        value |= static_cast<std::uint64_t>(digit) << shift;
        shift += 4;
    }
    return value;
}

} // namespace

namespace Common {

int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace Common

unsigned char StringToU8(const std::string& text)
{
    return ToNumber<unsigned char>(text);
}

unsigned long long StringToU64(const std::string& text)
{
    return ToNumber<unsigned long long>(text);
}

int HexToUInt32(const std::string& text, unsigned int& out)
{
    // strlen stops at the first NUL, so only the text before it is read.
    const std::size_t length = std::strlen(text.c_str());
    if (length == 0)
        return 1;
    if (length > 8)
        return 2;
    out = 0;
    unsigned shift = 0;
    // Digits are read from the right, four bits each: "1f" gives 15 plus 1 << 4, which is 31. On a
    // bad character, out keeps the value of the digits to its right.
    for (std::size_t i = length; i > 0; --i, shift += 4) {
        const int digit = Common::hexDigitValue(text[i - 1]);
        if (digit < 0)
            return 4;
        out += static_cast<unsigned int>(digit) << shift;
    }
    return 0;
}

std::uint8_t HexTextToU8(const std::string& text)
{
    return static_cast<std::uint8_t>(TrailingHexValue(text, 2));
}

std::uint16_t HexTextToU16(const std::string& text)
{
    return static_cast<std::uint16_t>(TrailingHexValue(text, 4));
}

std::uint32_t HexTextToU32(const std::string& text)
{
    return static_cast<std::uint32_t>(TrailingHexValue(text, 8));
}

std::uint64_t HexTextToU64(const std::string& text)
{
    return TrailingHexValue(text, 16);
}

std::uint8_t HexToByte(const std::string& text)
{
    return HexTextToU8(text);
}

std::string HexToBytes(const std::string& text)
{
    std::string bytes;
    // Pairs go through the lenient reader: "0a1" gives bytes 10 and 1.
    for (std::string::size_type i = 0; i < text.size(); i += 2)
        bytes += static_cast<char>(HexToByte(text.substr(i, 2)));
    return bytes;
}

float toFloat(const std::string& text)
{
    return static_cast<float>(std::strtod(text.c_str(), nullptr));
}
