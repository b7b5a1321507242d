/*
 * Reads the controller buffer image: a 1,024-byte read supplies the size word, then reads of that
 * size repeat until the size word read back matches, for at most MAX_SIZE_READS reads.
 */
#include "commands/ReadSOB.h"

#include "commands/BigEndian.h"

namespace {

const std::uint32_t FIRST_READ = 1024;
const std::uint32_t SIZE_OFFSET = 8;
const std::uint32_t SIZE_END = SIZE_OFFSET + 4;
const std::uint32_t MAX_SIZE = 0xFFFFFF;

} // namespace

ReadSOB::ReadSOB() = default;

ReadSOB::~ReadSOB() = default;

bool ReadSOB::readInto(SCSIDevice& device, std::vector<std::uint8_t>& reply, std::uint32_t size)
{
    reply.assign(size, 0);
    return readBuffer(device, reply.data(), size);
}

bool ReadSOB::send(SCSIDevice& device)
{
    // Swapping with an empty vector releases the previous image's storage, so a failed send leaves
    // getBuffer returning null.
    std::vector<std::uint8_t>().swap(m_buffer);
    std::vector<std::uint8_t> reply;
    if (!readInto(device, reply, FIRST_READ))
        return false;
    for (unsigned tries = 0; tries < MAX_SIZE_READS; ++tries) {
        // A size of at least 12 ensures that the next reply still holds bytes 8-11, which are read
        // back below.
        std::uint32_t requested = ByteOrder::readHost32(reply.data() + SIZE_OFFSET);
        if (requested < SIZE_END || requested > MAX_SIZE)
            return false;
        if (!readInto(device, reply, requested))
            return false;
        // On a mismatch the next pass takes its size from this newer reply.
        if (ByteOrder::readHost32(reply.data() + SIZE_OFFSET) == requested) {
            m_buffer.swap(reply);
            return true;
        }
    }
    return false;
}
