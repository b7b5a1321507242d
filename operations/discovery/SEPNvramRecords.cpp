/*
 * Parses a byte area of tagged items. A zero byte is padding. A byte with the high bit clear is a
 * small item: bits 3 to 6 give its tag and bits 0 to 2 its length. A byte with the high bit set
 * opens a large item with a two-byte little-endian length. Small items only steer the walk, ending
 * it or giving the offset of a second list; large items go to publishLarge, which publishes log,
 * board, serial, part, SKU and spare-part records under the area's names. Every length is checked
 * against the bytes left before any data is read.
 */
#include "operations/discovery/SEPNvramRecords.h"

#include "common/HexText.h"
#include "common/StringUtils.h"
#include "operations/discovery/DiscoveryPublish.h"

#include <algorithm>
#include <cstdint>

namespace Operations {

namespace {

const unsigned char PADDING = 0x00;
const unsigned char LARGE_ITEM = 0x80;
const unsigned char SMALL_SECOND_LIST = 4, SMALL_END = 15;
const unsigned char LARGE_LOG = 4, LARGE_BOARD = 13, LARGE_SERIAL_NUMBER = 14, LARGE_PART_NUMBER = 15,
                    LARGE_SYSTEM_SKU = 16, LARGE_SPARE_PART_NUMBER = 17;
const unsigned char BOARD_SERIAL_NUMBER_TYPE = 0x3D, BOARD_TYPE_MASK = 0x3F;
const std::size_t LARGE_HEADER = 3, SUB_RECORD_HEADER = 3;
const std::size_t LOG_DESCRIPTION_CHARACTERS = 20;

// Least significant byte first: bytes 0x34 0x12 with count 2 give 0x1234. Counts above 4 would
// overflow the 32-bit value.
std::uint32_t littleEndian(const unsigned char* bytes, std::size_t count)
{
    std::uint32_t value = 0;
    for (std::size_t i = count; i-- > 0;)
        value = value << 8 | bytes[i];
    return value;
}

std::string text(const unsigned char* data, std::size_t length)
{
    return FieldText(data, length);
}

// The log record's fields, each only when the item holds it whole.
void publishLog(Core::Device& sep, const NvramNames& names, const unsigned char* data, std::size_t length)
{
    // Log layout: byte 0 service, byte 1 POST, bytes 2 to 5 runtime, bytes 6 to 11 failure code,
    // then the description.
    if (length >= 1)
        publish(sep, names.logServiceInformation, Common::toHexString(data[0]));
    if (length >= 2)
        publish(sep, names.logPostInformation, Common::toHexString(data[1]));
    if (length >= 6)
        publish(sep, names.logRuntimeInformation, Common::toHexString(static_cast<unsigned int>(littleEndian(data + 2, 4))));
    if (length >= 12)
        publish(sep, names.logDiagnosticFailureCode, Common::toHexString(data + 6, 6, ""));
    // The description is capped at 20 characters: length 40 yields bytes 12 to 31, and length 15
    // yields 3 characters.
    if (length > 12)
        publish(sep, names.logDiagnosticFailureDescription,
                text(data + 12, std::min(length - 12, LOG_DESCRIPTION_CHARACTERS)));
}

// Sub-records of the board record; one that reaches past the record ends the walk.
void publishBoard(Core::Device& sep, const NvramNames& names, const unsigned char* data, std::size_t length)
{
    std::size_t p = 0;
    // Each step first checks that size fits in the bytes left, so p never passes length and the
    // subtraction cannot wrap.
    while (length - p >= SUB_RECORD_HEADER) {
        const std::size_t size = littleEndian(data + p + 1, 2);
        if (size > length - p - SUB_RECORD_HEADER)
            return;
        // Only the low six bits of the type byte are compared; the top two are ignored.
        if ((data[p] & BOARD_TYPE_MASK) == BOARD_SERIAL_NUMBER_TYPE)
            publish(sep, names.boardSerialNumber, text(data + p + SUB_RECORD_HEADER, size));
        p += SUB_RECORD_HEADER + size;
    }
}

void publishLarge(Core::Device& sep, const NvramNames& names, unsigned char tag, const unsigned char* data,
                  std::size_t length)
{
    switch (tag) {
    case LARGE_LOG:
        publishLog(sep, names, data, length);
        break;
    case LARGE_BOARD:
        publishBoard(sep, names, data, length);
        break;
    case LARGE_SERIAL_NUMBER:
        // The serial number is published untrimmed, unlike the part number, SKU and spare part
        // number.
        publish(sep, names.serialNumber, text(data, length));
        break;
    case LARGE_PART_NUMBER:
        publish(sep, names.partNumber, Trim(text(data, length)));
        break;
    case LARGE_SYSTEM_SKU:
        publish(sep, names.systemSku, Trim(text(data, length)));
        break;
    case LARGE_SPARE_PART_NUMBER:
        publish(sep, names.sparePartNumber, Trim(text(data, length)));
        break;
    // Unknown tags are skipped; the caller still steps over their data by length.
    default:
        break;
    }
}

} // namespace

std::size_t parseSEPNVRAMRecords(const unsigned char* area, std::size_t length, std::size_t start, Core::Device& sep,
                                 const NvramNames& names)
{
    // Stays at length, meaning "no second list", unless a second-list item sets it.
    std::size_t secondList = length;
    std::size_t p = start;
    while (p < length) {
        const unsigned char header = area[p];
        if (header == PADDING) {
            ++p;
        } else if ((header & LARGE_ITEM) == 0) {
            // For example, header 0x22 is tag 4 with size 2, a two-byte second-list offset; header
            // 0x78 is tag 15, the end item.
            const unsigned char tag = (header >> 3) & 0x0F;
            const std::size_t size = header & 0x07;
            if (tag == SMALL_END)
                return secondList;
            if (size > length - p - 1)
                return secondList;
            if (tag == SMALL_SECOND_LIST) {
                // A size of 3 or more reads a four-byte offset; smaller sizes read two bytes.
                const std::size_t width = size > 2 ? 4 : 2;
                if (width > length - p - 1)
                    return secondList;
                // When a list holds more than one second-list item, the last one wins.
                secondList = littleEndian(area + p + 1, width);
            }
            p += 1 + size;
        } else {
            if (length - p < LARGE_HEADER)
                return secondList;
            const std::size_t size = littleEndian(area + p + 1, 2);
            if (size > length - p - LARGE_HEADER)
                return secondList;
            // The low seven bits are the tag, so header 0x8E gives tag 14, the serial number.
            publishLarge(sep, names, header & 0x7F, area + p + LARGE_HEADER, size);
            p += LARGE_HEADER + size;
        }
    }
    return secondList;
}

} // namespace Operations
