/*
 * Caps reply sizes at the 16-bit CDB limit, and reads the 32-bit length a reply states, giving 0
 * for a null or short buffer.
 */
#include "commands/BmicReplySize.h"

#include "structures/BufferBounds.h"
#include "structures/ByteOrder.h"

#include <cstring>

namespace BmicReplySize {

std::uint32_t capped(std::uint32_t size)
{
    return size > MAXIMUM ? MAXIMUM : size;
}

std::uint32_t announced(const void* reply, std::uint32_t held, std::uint32_t offset)
{
    std::uint32_t length = 0;
    if (reply == nullptr || !bufferHolds(held, offset, sizeof length))
        return 0;
    std::memcpy(&length, static_cast<const unsigned char*>(reply) + offset, sizeof length);
    // Turned to host order before capping: a stated 0x20000 becomes 0xFFFF.
    return capped(byteOrder32(length));
}

} // namespace BmicReplySize
