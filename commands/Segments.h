#pragma once

#include <cstdint>

// A firmware image as the flash commands take it: the mode (its low byte the WRITE BUFFER mode or
// the microcode subcommand), the caller's bytes (not owned) and the bytes per segment.
struct FirmwareImage {
    std::uint32_t mode;
    const std::uint8_t* bytes;
    std::uint32_t length;
    std::uint32_t chunkSize;
};

// Walks an image in pieces of its chunk size and a shorter last piece, calling
// send(data, length, offset, wholeChunk) for each until one fails. False when the chunk size is
// 0, the image is empty or a piece failed; else the result of the last piece.
template <typename SendPiece>
bool sendInSegments(const FirmwareImage& firmware, SendPiece send)
{
    const std::uint8_t* image = firmware.bytes;
    std::uint32_t length = firmware.length;
    std::uint32_t chunk = firmware.chunkSize;
    if (image == nullptr || chunk == 0 || length == 0)
        return false;
    std::uint32_t offset = 0;
    while (chunk <= length - offset) {
        if (!send(image + offset, chunk, offset, true))
            return false;
        offset += chunk;
    }
    if (offset == length)
        return true;
    return send(image + offset, length - offset, offset, false);
}
