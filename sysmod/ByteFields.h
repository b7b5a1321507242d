/*
 * Reads and writes big- and little-endian integers one byte at a time, so the result never depends
 * on the host's byte order.
 */
#pragma once

#include <cstdint>

// Numbers that device replies, CDBs and the boot records carry, read byte by byte whatever the host order.
namespace SysModBytes {

inline std::uint16_t BigEndian16(const std::uint8_t* bytes)
{
    // For example, bytes {0x12, 0x34} give 0x1234.
    return static_cast<std::uint16_t>((bytes[0] << 8) | bytes[1]);
}

inline std::uint32_t BigEndian24(const std::uint8_t* bytes)
{
    return (static_cast<std::uint32_t>(bytes[0]) << 16) | (static_cast<std::uint32_t>(bytes[1]) << 8) | bytes[2];
}

inline std::uint32_t BigEndian32(const std::uint8_t* bytes)
{
    // The first byte becomes bits 31-24, and the next three are read as a 24-bit big-endian value.
    return (static_cast<std::uint32_t>(bytes[0]) << 24) | BigEndian24(bytes + 1);
}

inline void PutBigEndian32(std::uint8_t* bytes, std::uint32_t value)
{
    bytes[0] = static_cast<std::uint8_t>(value >> 24);
    bytes[1] = static_cast<std::uint8_t>(value >> 16);
    bytes[2] = static_cast<std::uint8_t>(value >> 8);
    bytes[3] = static_cast<std::uint8_t>(value);
}

inline std::uint16_t LittleEndian16(const std::uint8_t* bytes)
{
    // For example, bytes {0x34, 0x12} give 0x1234.
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

inline std::uint32_t LittleEndian32(const std::uint8_t* bytes)
{
    // The low 16 bits come from bytes 0-1 and the high 16 bits from bytes 2-3.
    return LittleEndian16(bytes) | (static_cast<std::uint32_t>(LittleEndian16(bytes + 2)) << 16);
}

} // namespace SysModBytes
