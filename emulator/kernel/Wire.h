#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// The emulated kernel's own readers and writers of caller blocks: every field is reached by
// an explicit offset written out in the driver, never through the program's structures.
namespace Emu {
namespace Wire {

inline uint8_t u8(const void* block, size_t offset)
{
    return static_cast<const uint8_t*>(block)[offset];
}

inline uint16_t le16(const void* block, size_t offset)
{
    return static_cast<uint16_t>(u8(block, offset) | (u8(block, offset + 1) << 8));
}

inline uint32_t le32(const void* block, size_t offset)
{
    return le16(block, offset) | (static_cast<uint32_t>(le16(block, offset + 2)) << 16);
}

inline uint64_t le64(const void* block, size_t offset)
{
    return le32(block, offset) | (static_cast<uint64_t>(le32(block, offset + 4)) << 32);
}

inline uint32_t be16(const void* block, size_t offset)
{
    return static_cast<uint32_t>((u8(block, offset) << 8) | u8(block, offset + 1));
}

inline uint32_t be32(const void* block, size_t offset)
{
    return (be16(block, offset) << 16) | be16(block, offset + 2);
}

inline void put8(void* block, size_t offset, uint8_t value)
{
    static_cast<uint8_t*>(block)[offset] = value;
}

inline void putLe16(void* block, size_t offset, uint16_t value)
{
    put8(block, offset, static_cast<uint8_t>(value));
    put8(block, offset + 1, static_cast<uint8_t>(value >> 8));
}

inline void putLe32(void* block, size_t offset, uint32_t value)
{
    putLe16(block, offset, static_cast<uint16_t>(value));
    putLe16(block, offset + 2, static_cast<uint16_t>(value >> 16));
}

inline void putBe16(void* block, size_t offset, uint16_t value)
{
    put8(block, offset, static_cast<uint8_t>(value >> 8));
    put8(block, offset + 1, static_cast<uint8_t>(value));
}

// A caller's pointer field, as a kernel would take it from the block.
inline void* pointer(const void* block, size_t offset)
{
    return reinterpret_cast<void*>(static_cast<uintptr_t>(le64(block, offset)));
}

inline std::vector<uint8_t> bytes(const void* from, size_t length)
{
    const uint8_t* first = static_cast<const uint8_t*>(from);
    return from != nullptr ? std::vector<uint8_t>(first, first + length) : std::vector<uint8_t>();
}

// Copies at most room bytes of what is given; returns how many were copied.
inline size_t copyOut(void* to, size_t room, const std::vector<uint8_t>& given)
{
    const size_t count = given.size() < room ? given.size() : room;
    if (count != 0 && to != nullptr)
        std::memcpy(to, given.data(), count);
    return to != nullptr ? count : 0;
}

std::string hex(const uint8_t* bytes, size_t length);
inline std::string hex(const std::vector<uint8_t>& bytes)
{
    return hex(bytes.data(), bytes.size());
}

} // namespace Wire
} // namespace Emu
