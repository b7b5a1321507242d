#pragma once

#include <cstdint>

// A READ BUFFER reply whose bytes 4-7 are A5 A5 5A 5A is an image in big-endian words. The marker
// needs the first 8 bytes of the reply.
bool hasBigEndianImageMarker(const std::uint8_t* reply, std::uint32_t held);

// Converts a marked image's 32-bit words to host order where they lie: every whole word when the
// first word reads 0 or 1, else the first 256 words; never beyond the bytes held. An unmarked
// reply is left as it came.
void convertMarkedImage(std::uint8_t* reply, std::uint32_t held);
