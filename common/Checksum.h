#pragma once

// Adler-32 checksums as zlib computes them; archive members are listed and
// validated with these.

unsigned long Adler32OfBuffer(const unsigned char* data, unsigned length);

// The checksum of the bytes summed so far (sum) followed by these: summing a stream piece
// by piece gives the checksum of the whole, starting from Adler32OfBuffer(nullptr, 0).
unsigned long Adler32Continue(unsigned long sum, const unsigned char* data, unsigned length);

// 0 when the path is not a readable regular file (an empty file gives 1).
unsigned long Adler32OfFile(const char* path);
