/*
 * Every accessor goes through holds, so at, copy and number return null, false or 0 for a slice
 * not held whole.
 */
#include "operations/diagnostics/engine/ReplyBytes.h"

#include "structures/BufferBounds.h"

bool ReplyBytes::holds(std::uint64_t offset, std::uint64_t length) const
{
    return bufferHolds(m_held, offset, length);
}

const unsigned char* ReplyBytes::at(std::uint64_t offset, std::uint64_t length) const
{
    return holds(offset, length) ? m_data + offset : nullptr;
}

bool ReplyBytes::copy(std::uint64_t offset, std::uint64_t length, std::string& bytes) const
{
    const unsigned char* from = at(offset, length);
    if (from == nullptr)
        return false;
    bytes.assign(reinterpret_cast<const char*>(from), static_cast<std::size_t>(length));
    return true;
}

std::uint64_t ReplyBytes::number(std::uint64_t offset, unsigned width) const
{
    // A width above 8 gives 0 without reading any byte.
    const unsigned char* from = width <= 8 ? at(offset, width) : nullptr;
    std::uint64_t value = 0;
    // Reads from the highest byte down, so bytes 0x34 0x12 give 0x1234; when nothing is held the
    // loop never runs.
    for (unsigned i = from != nullptr ? width : 0; i-- > 0;)
        value = value << 8 | from[i];
    return value;
}
