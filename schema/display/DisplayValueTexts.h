#pragma once

#include <cstddef>
#include <string>

// How display names word an attribute's value: one row per value the name knows.
struct DisplayValueText {
    const char* value;
    const char* text;
};

// The text of the row whose value equals the given one exactly, or null.
template <std::size_t N>
const char* findDisplayValueText(const DisplayValueText (&table)[N], const std::string& value)
{
    for (const DisplayValueText& row : table)
        if (value == row.value)
            return row.text;
    return nullptr;
}
