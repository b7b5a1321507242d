#pragma once

#include <cstdint>

namespace YLMSDL_PRIVATE {

// One 44-byte record of a controller's event ring, in host order.
struct EventRecord {
    std::uint16_t eventClass;
    std::uint16_t subclass;
    std::uint16_t detail;
    std::uint32_t words[5];
    // Year in bits 16-31, month in bits 8-15, day in bits 0-7.
    std::uint32_t date;
    // Seconds since midnight.
    std::uint32_t time;
};

// Reads the record's big-endian fields; bytes must hold the whole record.
EventRecord readEventRecord(const unsigned char* bytes);

// Big-endian fields of the reserved-information area.
std::uint16_t readBigEndian16(const unsigned char* bytes);
std::uint32_t readBigEndian32(const unsigned char* bytes);

}  // namespace YLMSDL_PRIVATE
