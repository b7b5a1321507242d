#pragma once

#include <cstdint>

// Walks an image in pieces of `chunk` bytes and a shorter last piece, calling
// send(data, length, offset, wholeChunk) for each until one fails. False when the chunk size is
// 0, the image is empty or a piece failed; else the result of the last piece.
template <typename SendPiece>
bool sendInSegments(const std::uint8_t* image, std::uint32_t length, std::uint32_t chunk, SendPiece send)
{
    if (chunk == 0 || length == 0)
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
