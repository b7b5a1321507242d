#pragma once

// Big-endian numbers of CDBs and SCSI replies. The to/from pairs swap on a little-endian host
// and are identities on a big-endian one; the read and write forms move bytes and so give the
// same result on either host.

#include "structures/ByteOrder.h"

#include <cstdint>
#include <cstring>

namespace ByteOrder {

inline std::uint16_t toBigEndian16(std::uint16_t value)
{
    return Common::isLittleEndianHost() ? Common::byteSwap16(value) : value;
}

inline std::uint32_t toBigEndian32(std::uint32_t value)
{
    return Common::isLittleEndianHost() ? Common::byteSwap32(value) : value;
}

inline std::uint64_t toBigEndian64(std::uint64_t value)
{
    return Common::isLittleEndianHost() ? Common::byteSwap64(value) : value;
}

inline std::uint16_t fromBigEndian16(std::uint16_t value) { return toBigEndian16(value); }
inline std::uint32_t fromBigEndian32(std::uint32_t value) { return toBigEndian32(value); }
inline std::uint64_t fromBigEndian64(std::uint64_t value) { return toBigEndian64(value); }

inline std::uint64_t readBigEndian(const void* source, unsigned width)
{
    const unsigned char* bytes = static_cast<const unsigned char*>(source);
    std::uint64_t value = 0;
    for (unsigned i = 0; i < width; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

inline void writeBigEndian(void* destination, unsigned width, std::uint64_t value)
{
    unsigned char* bytes = static_cast<unsigned char*>(destination);
    for (unsigned i = width; i > 0; --i) {
        bytes[i - 1] = static_cast<unsigned char>(value);
        value >>= 8;
    }
}

inline std::uint16_t readBigEndian16(const void* source)
{
    return static_cast<std::uint16_t>(readBigEndian(source, 2));
}

inline std::uint32_t readBigEndian24(const void* source)
{
    return static_cast<std::uint32_t>(readBigEndian(source, 3));
}

inline void readBigEndian32(const void* source, std::uint32_t& value)
{
    value = static_cast<std::uint32_t>(readBigEndian(source, 4));
}

inline std::uint32_t readBigEndian32(const void* source)
{
    return static_cast<std::uint32_t>(readBigEndian(source, 4));
}

inline std::uint64_t readBigEndian64(const void* source) { return readBigEndian(source, 8); }

inline void writeBigEndian16(void* destination, std::uint16_t value) { writeBigEndian(destination, 2, value); }
inline void writeBigEndian24(void* destination, std::uint32_t value) { writeBigEndian(destination, 3, value); }
inline void writeBigEndian32(void* destination, std::uint32_t value) { writeBigEndian(destination, 4, value); }
inline void writeBigEndian64(void* destination, std::uint64_t value) { writeBigEndian(destination, 8, value); }

// A reply field, converted where it lies from the device's order to the host's.
inline void convertFromBigEndian16(void* field)
{
    std::uint16_t value;
    std::memcpy(&value, field, sizeof value);
    value = fromBigEndian16(value);
    std::memcpy(field, &value, sizeof value);
}

inline void convertFromBigEndian32(void* field)
{
    std::uint32_t value;
    std::memcpy(&value, field, sizeof value);
    value = fromBigEndian32(value);
    std::memcpy(field, &value, sizeof value);
}

inline void convertFromBigEndian64(void* field)
{
    std::uint64_t value;
    std::memcpy(&value, field, sizeof value);
    value = fromBigEndian64(value);
    std::memcpy(field, &value, sizeof value);
}

// A host-order field, converted where it lies to the device's order (the same swap).
inline void convertToBigEndian16(void* field) { convertFromBigEndian16(field); }

// A number held in host order at any alignment.
inline std::uint16_t readHost16(const void* source)
{
    std::uint16_t value;
    std::memcpy(&value, source, sizeof value);
    return value;
}

inline std::uint32_t readHost32(const void* source)
{
    std::uint32_t value;
    std::memcpy(&value, source, sizeof value);
    return value;
}

} // namespace ByteOrder
