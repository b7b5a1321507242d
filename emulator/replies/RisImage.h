#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The reserved-information area a controller keeps on each of its drives, as the drive reads
// it back: a header (drive index at 0, CRC-32 at 4, "QVRA_RIS" at 8, header value at 16, length
// at 24), the creating controller's serial number at 4192, its event log (record count at 8224,
// start slot at 8226, a ring of 128 records of 44 bytes from 8228) and one 28-byte record per
// configured drive from 16416 (box at +21, bay at +22). Numbers are big-endian.
namespace Emu {
namespace Ris {

const size_t AREA_BYTES = 163840;  // 320 sectors
const size_t DRIVE_INDEX_OFFSET = 0;
const size_t SERIAL_OFFSET = 4192;
const size_t COUNT_OFFSET = 8224;
const size_t START_OFFSET = 8226;
const size_t RING_OFFSET = 8228;
const size_t RING_SLOTS = 128;
const size_t RECORD_BYTES = 44;
const size_t DRIVE_RECORDS_OFFSET = 16416;
const size_t DRIVE_RECORD_BYTES = 28;

struct Event {
    uint16_t eventClass = 0, subclass = 0, detail = 0;
    std::array<uint32_t, 5> data{};
    uint32_t date = 0;            // year << 16 | month << 8 | day
    uint32_t seconds = 0;         // since midnight
};

struct DriveRecord {
    std::string text;             // 20 characters
    uint8_t box = 0, bay = 0;
};

struct Area {
    uint8_t driveIndex = 0;
    std::string controllerSerial;
    // Events in the order they happened; the ring keeps the last 128, the oldest at the start
    // slot (slot 0 when the start is not below the number kept).
    std::vector<Event> events;
    uint16_t startSlot = 0;
    std::vector<DriveRecord> drives;
    uint16_t headerValue = 16;    // accepted from 9 to 259
    size_t bytes = AREA_BYTES;    // the area's length on the drive
    // "crc", "signature", "length" (past the area) or "header": that part of the image is
    // spoilt after it is made; anything else leaves it whole.
    std::string corrupt;
};

// The area image of its length, with the length and CRC-32 (zlib's, over bytes 8 to length - 1)
// filled in; parts that do not fit the length are left out.
std::vector<uint8_t> image(const Area& area);

} // namespace Ris
} // namespace Emu
