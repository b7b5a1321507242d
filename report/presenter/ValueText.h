#pragma once

#include <string>

// Texts of single values as the report shows them: printable test, hexadecimal and decimal
// conversions, one-based numbers and percentages.
namespace YLMSDL_PRIVATE {

// True for every byte outside 0x20..0x7E, bytes from 0x80 up included. Inline: conversions
// test every byte of every dumped text.
inline bool isNonASCIIChar(char c)
{
    const unsigned char byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte > 0x7E;
}

// The value of a hexadecimal text as sscanf's "%llx" reads it (leading blanks, an optional
// sign and "0x" prefix); 0 when the text holds no hexadecimal number.
unsigned long long parseHex64(const std::string& text);
// The same value in decimal digits.
std::string hexToDecimalText(const std::string& text);

// A number counted from 0, shown counted from 1 ("0" gives "1"); text without digits is 0.
std::string formatOneBased(const std::string& decimalText);

// The leading number of the text with that many decimals and a trailing "%".
std::string formatPercent(const std::string& value, int decimals);

} // namespace YLMSDL_PRIVATE
