#pragma once

#include "common/CopyPtr.h"
#include "schema/HeldReply.h"

#include <cstdint>

namespace Operations {

// The little-endian number of `width` bytes (at most 8) at `offset` of a reply; false, and the
// value untouched, when the reply does not hold those bytes. Offsets come from the replies
// themselves, so this is how their tails are read.
template <typename Payload>
bool replyNumber(const Common::copy_ptr<Payload>& reply, std::uint64_t offset, unsigned width, std::uint64_t& value)
{
    if (width == 0 || width > 8 || !Schema::holdsBytes(reply, offset, width))
        return false;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(reply.get()) + offset;
    std::uint64_t number = 0;
    for (unsigned i = width; i-- > 0;)
        number = number << 8 | bytes[i];
    value = number;
    return true;
}

// Entry `index` of an array of `width`-byte entries that starts at `offset` of the reply.
template <typename Payload>
bool replyEntry(const Common::copy_ptr<Payload>& reply, std::uint64_t offset, std::uint64_t index, unsigned width,
                std::uint64_t& value)
{
    if (offset == 0 || index > (UINT64_MAX - offset) / width)
        return false;
    return replyNumber(reply, offset + index * width, width, value);
}

} // namespace Operations
