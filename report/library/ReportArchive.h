#pragma once

#include <string>

namespace YLMSDL_PRIVATE {

// Appends "name:LLLLLLLL:AAAAAAAA;" CR LF: the member's length and Adler-32 as eight
// upper-case hexadecimal digits.
void AppendChecksumLine(std::string& checksumText, const std::string& name, const unsigned char* data,
                        unsigned length);
// The same line for a member whose length and Adler-32 are known.
void AppendChecksumLine(std::string& checksumText, const std::string& name, unsigned length, unsigned long adler);

// Takes the first item off a comma-separated list; more turns false at the last one.
void popListItem(bool& more, std::string& list, std::string& item);

} // namespace YLMSDL_PRIVATE
