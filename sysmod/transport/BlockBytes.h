/*
 * Packs and unpacks fixed-width unsigned numbers to and from byte arrays using shifts only, never
 * by casting the array, so results match on any host. The wider helpers split a value into two
 * halves and call the narrower helper on each half: the high half goes first for big-endian and
 * the low half goes first for little-endian.
 */
#pragma once

#include <cstdint>
#include <cstring>

// Numbers in CDBs (big-endian) and in driver blocks (little-endian), written and read byte by
// byte so that the host's order never matters.
namespace BlockBytes {

inline void putBig16(uint8_t* bytes, uint32_t value)
{
    bytes[0] = static_cast<uint8_t>(value >> 8);
    bytes[1] = static_cast<uint8_t>(value);
}

inline void putBig32(uint8_t* bytes, uint32_t value)
{
    // Example: 0x12345678 writes 12 34, then 56 78; the shift leaves the high half, and putBig16
    // keeps only its low 16 bits through its byte casts.
    putBig16(bytes, value >> 16);
    putBig16(bytes + 2, value);
}

inline void putBig64(uint8_t* bytes, uint64_t value)
{
    putBig32(bytes, static_cast<uint32_t>(value >> 32));
    putBig32(bytes + 4, static_cast<uint32_t>(value));
}

inline uint16_t big16(const uint8_t* bytes)
{
    // Both bytes are promoted to int before the shift, so the high byte is not lost; 0x12 then
    // 0x34 gives 0x1234.
    return static_cast<uint16_t>((bytes[0] << 8) | bytes[1]);
}

inline uint32_t big24(const uint8_t* bytes)
{
    return (static_cast<uint32_t>(bytes[0]) << 16) | big16(bytes + 1);
}

inline uint32_t big32(const uint8_t* bytes)
{
    return (static_cast<uint32_t>(big16(bytes)) << 16) | big16(bytes + 2);
}

inline void putLittle16(uint8_t* bytes, uint32_t value)
{
    bytes[0] = static_cast<uint8_t>(value);
    bytes[1] = static_cast<uint8_t>(value >> 8);
}

inline void putLittle32(uint8_t* bytes, uint32_t value)
{
    putLittle16(bytes, value);
    putLittle16(bytes + 2, value >> 16);
}

inline uint16_t little16(const uint8_t* bytes)
{
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

inline uint32_t little32(const uint8_t* bytes)
{
    return little16(bytes) | (static_cast<uint32_t>(little16(bytes + 2)) << 16);
}

} // namespace BlockBytes
