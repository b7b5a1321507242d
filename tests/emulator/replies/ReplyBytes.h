#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Reading reply bytes in tests: a run of bytes, and numbers in either byte order. Reads past the
// end give an empty run or fail through vector::at.
namespace ReplyBytes {

inline std::vector<uint8_t> slice(const std::vector<uint8_t>& bytes, size_t offset, size_t count)
{
    return offset + count <= bytes.size() ? std::vector<uint8_t>(bytes.begin() + offset, bytes.begin() + offset + count)
                                          : std::vector<uint8_t>();
}

inline uint64_t little(const std::vector<uint8_t>& bytes, size_t offset, size_t width)
{
    uint64_t value = 0;
    for (size_t i = 0; i < width; ++i)
        value |= static_cast<uint64_t>(bytes.at(offset + i)) << (8 * i);
    return value;
}

inline uint64_t big(const std::vector<uint8_t>& bytes, size_t offset, size_t width)
{
    uint64_t value = 0;
    for (size_t i = 0; i < width; ++i)
        value = value << 8 | bytes.at(offset + i);
    return value;
}

} // namespace ReplyBytes
