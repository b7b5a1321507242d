/*
 * Each writer bounds its loop by the reply's size, so bytes past the end are dropped, and numbers
 * are capped at 8 bytes. The readers treat bytes past the end as zero.
 */
#include "emulator/replies/ByteFields.h"

namespace Emu {
namespace Bytes {

void putLe(std::vector<uint8_t>& reply, size_t offset, uint64_t value, size_t width)
{
    for (size_t i = 0; i < width && i < 8 && offset + i < reply.size(); ++i)
        reply[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

void putBe(std::vector<uint8_t>& reply, size_t offset, uint64_t value, size_t width)
{
    // The most significant byte goes first: 0x1234 with width 2 gives 12 34.
    for (size_t i = 0; i < width && i < 8 && offset + i < reply.size(); ++i)
        reply[offset + i] = static_cast<uint8_t>(value >> (8 * (width - 1 - i)));
}

void putText(std::vector<uint8_t>& reply, size_t offset, size_t width, const std::string& text, char pad)
{
    for (size_t i = 0; i < width && offset + i < reply.size(); ++i)
        reply[offset + i] = static_cast<uint8_t>(i < text.size() ? text[i] : pad);
}

void putBytes(std::vector<uint8_t>& reply, size_t offset, const std::vector<uint8_t>& bytes)
{
    for (size_t i = 0; i < bytes.size() && offset + i < reply.size(); ++i)
        reply[offset + i] = bytes[i];
}

void setBit(std::vector<uint8_t>& reply, size_t offset, unsigned bit, bool on)
{
    // The bit selects byte offset + bit / 8 and a bit within it, so bit 10 is mask 0x04 of the
    // field's second byte. A byte outside the reply leaves the reply untouched.
    const size_t at = offset + bit / 8;
    if (at >= reply.size())
        return;
    const uint8_t mask = static_cast<uint8_t>(1u << (bit % 8));
    reply[at] = static_cast<uint8_t>(on ? reply[at] | mask : reply[at] & ~mask);
}

uint64_t getBe(const std::vector<uint8_t>& reply, size_t offset, size_t width)
{
    uint64_t value = 0;
    for (size_t i = 0; i < width && i < 8; ++i)
        value = (value << 8) | (offset + i < reply.size() ? reply[offset + i] : 0);
    return value;
}

uint64_t getLe(const std::vector<uint8_t>& reply, size_t offset, size_t width)
{
    uint64_t value = 0;
    for (size_t i = 0; i < width && i < 8; ++i)
        value |= static_cast<uint64_t>(offset + i < reply.size() ? reply[offset + i] : 0) << (8 * i);
    return value;
}

} // namespace Bytes
} // namespace Emu
