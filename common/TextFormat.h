#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Small formatters for addresses, dates and version fields.

std::string FormatIPv4(const unsigned char (&address)[4]);
// The value's four bytes in memory order.
std::string FormatIPv4(std::uint32_t address);

// Reads "a.b.c.d" as sscanf's "%d.%d.%d.%d" would, storing the low byte of
// each field read (0 for fields not reached). True only when all four fields
// were read and each lies in 0..255.
bool ParseIPv4(unsigned char (&address)[4], const std::string& text);

// "00:1B:2C:3D:4E:5F".
std::string FormatMAC(const unsigned char (&address)[6]);

// Year big-endian in bytes 0..1, month in byte 2, day in byte 3.
std::string PackedDateToText(const unsigned char (&date)[4]);
// Year in bits 31..16, month in bits 15..8, day in bits 7..0.
std::string PackedDateToText(std::uint32_t date);

// Only the digits and dots of a fixed-width field, in order.
std::string VersionDigitsText(const void* field, std::uint16_t length);

std::uint8_t RoundToMultipleOf5(const std::uint8_t& value);

// Index of the first text equal to the given one, or last - first.
std::ptrdiff_t IndexOfString(const char* const* first, const char* const* last, const char* text);

// Fixed, not taken from the process: it names the default log file and the
// debug dump of the device tree.
std::string GetApplicationName();
