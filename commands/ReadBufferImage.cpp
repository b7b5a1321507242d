/*
 * Detects READ BUFFER images marked as big-endian and converts their 32-bit words to host order in
 * place.
 */
#include "commands/ReadBufferImage.h"

#include "commands/BigEndian.h"

namespace {

const std::uint8_t MARKER[4] = {0xA5, 0xA5, 0x5A, 0x5A};
const std::uint32_t PARTIAL_IMAGE_BYTES = 1024;

} // namespace

bool hasBigEndianImageMarker(const std::uint8_t* reply, std::uint32_t held)
{
    if (reply == nullptr || held < 8)
        return false;
    return std::memcmp(reply + 4, MARKER, sizeof MARKER) == 0;
}

void convertMarkedImage(std::uint8_t* reply, std::uint32_t held)
{
    if (!hasBigEndianImageMarker(reply, held))
        return;
    std::uint32_t first = ByteOrder::readBigEndian32(reply);
    std::uint32_t bytes = held;
    // The marker check has already ensured 8 bytes, so the first word can be read. Example: a
    // first word of 5 with 4,096 bytes held converts only 1,024 bytes, while a first word of 1
    // converts all 4,096.
    if (first > 1 && bytes > PARTIAL_IMAGE_BYTES)
        bytes = PARTIAL_IMAGE_BYTES;
    // Drops a trailing partial word: 1,027 bytes convert as 1,024.
    bytes -= bytes % 4;
    for (std::uint32_t offset = 0; offset < bytes; offset += 4)
        ByteOrder::convertFromBigEndian32(reply + offset);
}
