#pragma once

#include <cstddef>
#include <string>

// The tables behind the value-text converters: one row per code a reply field may carry.
namespace Schema {

struct CodeText {
    unsigned int code;
    const char* text;
};

// The text of the code's row, or null when the table has none.
template <std::size_t N>
const char* findCodeText(const CodeText (&table)[N], unsigned int code)
{
    for (const CodeText& row : table)
        if (row.code == code)
            return row.text;
    return nullptr;
}

// A code without a row gives the converter's own fallback, never a failure.
template <std::size_t N>
std::string codeText(const CodeText (&table)[N], unsigned int code, const char* otherwise)
{
    const char* text = findCodeText(table, code);
    return text ? text : otherwise;
}

} // namespace Schema
