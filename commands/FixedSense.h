#pragma once

#include <cstdint>

// The three fields of fixed-format sense data that a command's status keeps. A byte that the
// buffer does not hold reads as 0, so a short or absent sense buffer is never read past its end.
struct FixedSense {
    std::uint8_t senseKey; // byte 2, low nibble
    std::uint8_t asc;      // byte 12
    std::uint8_t ascq;     // byte 13

    static FixedSense read(const void* sense, std::uint32_t length);
    // Whether the buffer holds both the sense key and the additional sense code.
    static bool holdsKeyAndAsc(const void* sense, std::uint32_t length);
};
