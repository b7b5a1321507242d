#pragma once

#include <cstddef>
#include <string>

// Repeatable bytes that deflate cannot shrink; the seed picks the sequence.
inline std::string PatternBytes(std::size_t size, unsigned seed)
{
    std::string bytes(size, '\0');
    unsigned state = seed;
    for (auto& b : bytes) {
        state = state * 1103515245u + 12345u;
        b = static_cast<char>(state >> 24);
    }
    return bytes;
}
