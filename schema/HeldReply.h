#pragma once

#include <cstddef>

#include "common/CopyPtr.h"
#include "structures/BufferBounds.h"

namespace Schema {

// Whether a reply holds the size bytes that start at offset. A member of a reply layout that
// did not arrive in full counts as absent.
template <typename Payload>
bool holdsBytes(const Common::copy_ptr<Payload>& reply, std::size_t offset, std::size_t size)
{
    return bufferHolds(reply.get() ? reply.byteSize() : 0, offset, size);
}

} // namespace Schema

// Whether the reply holds its layout's member in full.
#define SCHEMA_HOLDS_MEMBER(reply, Payload, member) \
    Schema::holdsBytes(reply, offsetof(Payload, member), sizeof(static_cast<Payload*>(nullptr)->member))
