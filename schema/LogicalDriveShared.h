#pragma once

#include <string>

// Small helpers of the logical-drive unit that the rest of the system uses as well. The 64-bit
// byte-order conversion of controller replies is byteOrder64 (structures/ByteOrder.h).
namespace Schema {

// Fills the buffer with the bytes that the hexadecimal text spells, two characters each, as
// far as both reach: an odd last character is left out, and bytes beyond the text keep their
// values. A null buffer is left alone.
void hexToBytes(const std::string& text, unsigned char* buffer, unsigned int length);

} // namespace Schema
