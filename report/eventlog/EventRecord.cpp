/*
 * Reads the big-endian fields of one 44-byte event record into an EventRecord, using the two
 * byte-order readers also defined here.
 */
#include "report/eventlog/EventRecord.h"

namespace YLMSDL_PRIVATE {

namespace {

// Byte offsets within a record; bytes 6-7 and 36-43 are never read.
const unsigned ClassOffset = 0;
const unsigned SubClassOffset = 2;
const unsigned DetailOffset = 4;
const unsigned WordsOffset = 8;
const unsigned DateOffset = 28;
const unsigned TimeOffset = 32;

}  // namespace

std::uint16_t readBigEndian16(const unsigned char* bytes)
{
    // The first byte is the high one: bytes 0x12 0x34 give 0x1234.
    return static_cast<std::uint16_t>((bytes[0] << 8) | bytes[1]);
}

std::uint32_t readBigEndian32(const unsigned char* bytes)
{
    // Each byte is widened before shifting, so a first byte of 0x80 or more cannot shift into the
    // sign bit of int.
    return (static_cast<std::uint32_t>(bytes[0]) << 24) | (static_cast<std::uint32_t>(bytes[1]) << 16) |
           (static_cast<std::uint32_t>(bytes[2]) << 8) | bytes[3];
}

EventRecord readEventRecord(const unsigned char* bytes)
{
    EventRecord record;
    record.eventClass = readBigEndian16(bytes + ClassOffset);
    record.subclass = readBigEndian16(bytes + SubClassOffset);
    record.detail = readBigEndian16(bytes + DetailOffset);
    for (unsigned i = 0; i < 5; ++i)
        record.words[i] = readBigEndian32(bytes + WordsOffset + 4 * i);
    record.date = readBigEndian32(bytes + DateOffset);
    record.time = readBigEndian32(bytes + TimeOffset);
    return record;
}

}  // namespace YLMSDL_PRIVATE
