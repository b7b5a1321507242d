#include "report/presenter/ValueText.h"

#include "common/NumberParsing.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace YLMSDL_PRIVATE {

unsigned long long parseHex64(const std::string& text)
{
    // strtoull in base 16 accepts what "%llx" accepts and, unlike sscanf, defines the
    // result of a text that holds no number.
    const char* start = text.c_str();
    char* end = nullptr;
    const unsigned long long value = std::strtoull(start, &end, 16);
    return end == start ? 0 : value;
}

std::string hexToDecimalText(const std::string& text)
{
    return std::to_string(parseHex64(text));
}

std::string formatOneBased(const std::string& decimalText)
{
    std::int32_t number = 0;
    ParseDecimal(number, decimalText);
    // Unsigned arithmetic: the largest number wraps instead of overflowing.
    const std::uint32_t shown = static_cast<std::uint32_t>(number) + 1u;
    char text[16];
    std::snprintf(text, sizeof text, "%" PRIu32, shown);
    return text;
}

std::string formatPercent(const std::string& value, int decimals)
{
    static const std::string percentSign("%");
    char pattern[16];
    std::snprintf(pattern, sizeof pattern, "%%.%df", decimals < 0 ? 0 : decimals);
    char text[512];
    std::snprintf(text, sizeof text, pattern, static_cast<double>(toFloat(value)));
    return text + percentSign;
}

} // namespace YLMSDL_PRIVATE
