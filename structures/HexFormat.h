#pragma once

// Hexadecimal texts of single values and value arrays, as the reports and dumps show them:
// "0x" and two upper-case digits per byte of the element, most significant first, elements
// joined by one blank.

#include <cstdint>
#include <string>

#include "structures/TypeProxy.h"

// Elements are read little-endian; `*size` counts bytes, a partial last element is ignored.
template <typename T> std::string formatHexArray(const T* data, const unsigned* size)
{
    std::string text;
    NumberTypeProxy<T, true>(std::string()).toString(data, size, text);
    return text;
}

template <typename T> std::string formatHex(const T& value)
{
    const unsigned size = sizeof(T);
    return formatHexArray(&value, &size);
}

unsigned char toUnsignedByte(unsigned value);
