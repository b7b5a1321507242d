/*
 * Splits a MODE SENSE(10) reply into its header with block descriptors and a map of its pages by
 * page code, walking page headers within the reported and held lengths.
 */
#include "commands/ModePages.h"

#include "commands/BigEndian.h"
#include "structures/BufferBounds.h"

namespace {

const std::uint32_t HEADER_LENGTH = 8;
const std::uint32_t PAGE_HEADER = 2;

} // namespace

bool decodeModePages(const std::uint8_t* reply, std::uint32_t held, std::string& header,
                     Common::map<unsigned char, std::string>& pages)
{
    if (reply == nullptr || held < HEADER_LENGTH)
        return false;
    // The mode data length (bytes 0-1) and the block descriptor length (bytes 6-7) all being zero
    // marks an empty reply.
    if (reply[0] == 0 && reply[1] == 0 && reply[6] == 0 && reply[7] == 0)
        return false;
    // The mode data length excludes its own two bytes. Example: a length of 0x0016 with a
    // descriptor length of 8 gives a total of 24 and a start of 16.
    std::uint32_t total = ByteOrder::readBigEndian16(reply) + 2u;
    std::uint32_t start = ByteOrder::readBigEndian16(reply + 6) + HEADER_LENGTH;
    if (total > held)
        total = held;
    if (total <= start)
        return false;
    header.assign(reinterpret_cast<const char*>(reply), start);
    std::uint32_t offset = start;
    while (bufferHolds(total, offset, PAGE_HEADER)) {
        // The page length byte does not count the two-byte page header, so a length of 0x0A makes
        // a 12-byte page.
        std::uint32_t size = reply[offset + 1] + PAGE_HEADER;
        if (!bufferHolds(total, offset, size))
            break;
        // The mask drops the two top bits of the page code byte, keeping the 6-bit page code.
        pages[reply[offset] & 0x3F] = std::string(reinterpret_cast<const char*>(reply + offset), size);
        offset += size;
    }
    return true;
}
