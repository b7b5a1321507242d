#pragma once

// Byte-order conversions. Controller payloads are little-endian, SCSI fields big-endian.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Common {

// Lets tests run the big-endian paths on a little-endian machine. Set only while no other thread
// converts anything.
extern bool simulateBigEndianHost;

inline bool isLittleEndianHost()
{
    if (simulateBigEndianHost)
        return false;
    const std::uint32_t one = 1;
    unsigned char lowest;
    std::memcpy(&lowest, &one, 1);
    return lowest == 1;
}

inline std::uint16_t byteSwap16(std::uint16_t value)
{
    return static_cast<std::uint16_t>(((value & 0x00FFu) << 8) | ((value & 0xFF00u) >> 8));
}

inline std::uint32_t byteSwap32(std::uint32_t value)
{
    return ((value & 0x000000FFu) << 24) | ((value & 0x0000FF00u) << 8) | ((value & 0x00FF0000u) >> 8) |
           ((value & 0xFF000000u) >> 24);
}

inline std::uint64_t byteSwap64(std::uint64_t value)
{
    return (static_cast<std::uint64_t>(byteSwap32(static_cast<std::uint32_t>(value))) << 32) |
           byteSwap32(static_cast<std::uint32_t>(value >> 32));
}

// Each serves both directions: payload value to host value and back.
inline std::uint16_t littleEndian16(std::uint16_t value)
{
    return isLittleEndianHost() ? value : byteSwap16(value);
}

inline std::uint32_t littleEndian32(std::uint32_t value)
{
    return isLittleEndianHost() ? value : byteSwap32(value);
}

inline std::uint64_t littleEndian64(std::uint64_t value)
{
    return isLittleEndianHost() ? value : byteSwap64(value);
}

} // namespace Common

// Host order from controller order, for replies that have just arrived.
inline std::uint16_t byteOrder16(std::uint16_t value)
{
    return Common::littleEndian16(value);
}

inline std::uint32_t byteOrder32(std::uint32_t value)
{
    return Common::littleEndian32(value);
}

inline std::uint64_t byteOrder64(std::uint64_t value)
{
    return Common::littleEndian64(value);
}

// Converts, in place, one payload number of `width` bytes (2, 4 or 8; other widths are left as they
// are) between controller order and host order. Direction 0 converts a reply to host order, any
// other direction a request to controller order; both are the same byte operation.
inline void convertPayloadNumber(void* field, std::size_t width, int direction = 0)
{
    if (width == 2) {
        std::uint16_t value;
        std::memcpy(&value, field, sizeof value);
        value = direction == 0 ? byteOrder16(value) : Common::littleEndian16(value);
        std::memcpy(field, &value, sizeof value);
    } else if (width == 4) {
        std::uint32_t value;
        std::memcpy(&value, field, sizeof value);
        value = direction == 0 ? byteOrder32(value) : Common::littleEndian32(value);
        std::memcpy(field, &value, sizeof value);
    } else if (width == 8) {
        std::uint64_t value;
        std::memcpy(&value, field, sizeof value);
        value = direction == 0 ? byteOrder64(value) : Common::littleEndian64(value);
        std::memcpy(field, &value, sizeof value);
    }
}
