/*
 * Renders a controller's reserved-information area as a drive would read it back: header fields,
 * the serial number, a ring of event records and per-drive records, then a CRC over everything
 * from byte 8, and last any requested corruption. Because the CRC is taken before the corruption
 * step, a spoilt signature, length or header also leaves a stored CRC that no longer matches the
 * bytes.
 */
#include "emulator/replies/RisImage.h"

#include "emulator/replies/ByteFields.h"

#include <zlib.h>

namespace Emu {
namespace Ris {

std::vector<uint8_t> image(const Area& area)
{
    std::vector<uint8_t> data(area.bytes, 0);
    data[DRIVE_INDEX_OFFSET] = area.driveIndex;
    Bytes::putText(data, 8, 8, "QVRA_RIS");
    Bytes::putBe(data, 16, area.headerValue, 2);
    Bytes::putBe(data, 24, area.bytes, 4);
    Bytes::putText(data, SERIAL_OFFSET, 16, area.controllerSerial, '\0');
    // Only the newest 128 events are written: with 130 events, kept is 128 and first is 2, so the
    // two oldest are dropped.
    const size_t kept = area.events.size() < RING_SLOTS ? area.events.size() : RING_SLOTS;
    const size_t first = area.events.size() - kept;
    Bytes::putBe(data, COUNT_OFFSET, kept, 2);
    // A reader starts at the start slot only when it lies below the count, else at slot 0.
    const size_t start = area.startSlot < kept ? area.startSlot : 0;
    Bytes::putBe(data, START_OFFSET, start, 2);
    for (size_t i = 0; i < kept; ++i) {
        const Event& e = area.events[first + i];
        // Records fill the ring from the start slot and wrap, so with start 5 the oldest kept
        // event lands in slot 5 and the 128th in slot (5 + 127) % 128 = 4.
        const size_t at = RING_OFFSET + RECORD_BYTES * ((start + i) % RING_SLOTS);
        Bytes::putBe(data, at, e.eventClass, 2);
        Bytes::putBe(data, at + 2, e.subclass, 2);
        Bytes::putBe(data, at + 4, e.detail, 2);
        for (size_t w = 0; w < e.data.size(); ++w)
            Bytes::putBe(data, at + 8 + 4 * w, e.data[w], 4);
        Bytes::putBe(data, at + 28, e.date, 4);
        Bytes::putBe(data, at + 32, e.seconds, 4);
    }
    // Stops at the first drive record that would run past the area's length.
    for (size_t i = 0; i < area.drives.size() && DRIVE_RECORDS_OFFSET + DRIVE_RECORD_BYTES * (i + 1) <= data.size(); ++i) {
        const size_t at = DRIVE_RECORDS_OFFSET + DRIVE_RECORD_BYTES * i;
        Bytes::putText(data, at, 20, area.drives[i].text);
        data[at + 21] = area.drives[i].box;
        data[at + 22] = area.drives[i].bay;
    }
    const uLong crc = data.size() > 8 ? crc32(0L, data.data() + 8, static_cast<uInt>(data.size() - 8)) : 0;
    Bytes::putBe(data, 4, crc, 4);
    if (area.corrupt == "crc")
        Bytes::putBe(data, 4, crc ^ 0x00010000u, 4);
    else if (area.corrupt == "signature")
        Bytes::putText(data, 8, 8, "QVRA_RIZ");
    else if (area.corrupt == "length")
        Bytes::putBe(data, 24, area.bytes + 512, 4);
    else if (area.corrupt == "header")
        Bytes::putBe(data, 16, 8, 2);
    return data;
}

} // namespace Ris
} // namespace Emu
