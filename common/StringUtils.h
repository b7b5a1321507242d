#pragma once

#include <cstddef>
#include <string>

// Character tests, trimming and case mapping of byte strings, in the POSIX
// locale: bytes from 0x80 up are neither blanks nor letters.

// Blank, tab, line feed, vertical tab, form feed, carriage return.
bool IsWhiteSpace(int c);
// Blanks and NUL: fixed-width device fields arrive padded with either.
bool IsTrimmable(int c);
bool IsBlankOrNewline(char c);

std::string TrimLeft(const std::string& text);
std::string TrimRight(const std::string& text);
std::string Trim(const std::string& text);

// A fixed-width text field of a device reply: its bytes up to the first NUL, all of them
// when there is none. Nothing is trimmed.
std::string FieldText(const void* field, std::size_t width);

// Single-byte case mapping; every other byte is returned unchanged.
char LowerByte(char c);
char UpperByte(char c);

std::string ToLower(const std::string& text);
std::string ToUpper(const std::string& text);
