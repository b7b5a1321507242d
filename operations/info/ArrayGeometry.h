#pragma once

#include <cstdint>

// Block arithmetic of array layouts and logical-drive geometry. Counts come from controller
// replies, so every sum and product saturates instead of wrapping and no divisor is ever 0.
namespace Operations {

// 2^(exponent + 9) bytes, the alignment an exponent of a configuration stands for; 0 when it
// does not fit in 64 bits (exponents of 55 and above).
std::uint64_t alignmentBytes(unsigned exponent);

// An alignment in bytes as whole blocks, at least 1.
std::uint64_t alignmentInBlocks(std::uint64_t bytes, std::uint64_t blockSize);

// The value rounded up to a multiple of the step; a step of 0 leaves it as it is.
std::uint64_t roundUp(std::uint64_t value, std::uint64_t step);

std::uint64_t addBlocks(std::uint64_t a, std::uint64_t b);
std::uint64_t multiplyBlocks(std::uint64_t a, std::uint64_t b);

} // namespace Operations
