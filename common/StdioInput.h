#pragma once

#include <cstdio>
#include <string>

namespace Common {

// Reading shared by the file and console input streams.

// The byte read, or the empty string when none came.
void ReadByteFrom(std::FILE* file, std::string& text);

// Bytes from the current position to the end, the position kept; -1 for a source that cannot
// seek.
long long RemainingBytes(std::FILE* file);

// From the current position to the end, in one read; a source that cannot
// seek (a pipe, a terminal) gives the empty string.
void ReadRestOf(std::FILE* file, std::string& text);

} // namespace Common
