#pragma once

// Adler-32 checksums as zlib computes them; archive members are listed and
// validated with these.

unsigned long Adler32OfBuffer(const unsigned char* data, unsigned length);

// 0 when the path is not a readable regular file (an empty file gives 1).
unsigned long Adler32OfFile(const char* path);
