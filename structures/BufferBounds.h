#pragma once

#include <cstddef>
#include <cstdint>

// Whether a buffer of `held` bytes holds the `width` bytes that start at `offset`. Offsets and
// widths come from replies, so the test is written so that it cannot overflow.
inline bool bufferHolds(std::size_t held, std::uint64_t offset, std::uint64_t width)
{
    return offset <= held && width <= held - offset;
}
