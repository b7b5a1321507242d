#pragma once

#include <string>

namespace Common {

// Upper-case hexadecimal texts without prefix, as identifiers, CDBs and
// world-wide names are shown.

// Two digits ("%02X").
std::string toHexString(const unsigned char& value);

// Four digits ("%04X").
std::string toHexString(const unsigned short& value);

// A byte's two digits into out[0] and out[1]: the one formatting step behind every hex
// text here, cheap enough for whole payload dumps.
void putHexByte(char* out, unsigned char value);

// Appends a byte's two digits.
void appendHexByte(std::string& text, unsigned char value);

// Eight digits ("%08X"), the most significant first.
std::string toHexString(const unsigned int& value);

// The two-digit texts of `count` bytes from `data` in memory order, the
// separator between two bytes; empty for null data or a count of 0. Any
// record's bytes may be shown this way, so the data is untyped.
std::string toHexString(const void* data, unsigned count, const std::string& separator);

// Fills the buffer with the bytes that the hexadecimal text spells, two characters each, as
// far as both reach: an odd last character is left out, and bytes beyond the text keep their
// values. A null buffer is left alone.
void hexToBytes(const std::string& text, unsigned char* buffer, unsigned int length);

} // namespace Common
