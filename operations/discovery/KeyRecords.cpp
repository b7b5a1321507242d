/*
 * Reads licence key records from a SENSE KEY RECORDS reply and publishes the fields of their
 * tagged data. KeyRecords limits the record count both by the announced list length and by the
 * bytes held. record() steps into the reply at a fixed stride, so callers keep index below
 * count(). The free functions turn a record's text, dates and status bits into strings and
 * verdicts. publishTaggedData walks the entry area: valueWidth sizes each entry, publishes filters
 * it, and publishEntry turns its value into an attribute named by the caller's TleNames.
 */
#include "operations/discovery/KeyRecords.h"

#include "common/StringUtils.h"
#include "common/TextFormat.h"
#include "operations/discovery/DiscoveryPublish.h"
#include "structures/BufferBounds.h"
#include "schema/vocabulary/LicenseNames.h"
#include "structures/ByteOrder.h"

#include <cstddef>
#include <cstring>

namespace Operations {

namespace {

// The entry names that licence keys and licensed features share.
namespace Names = Interface::StorageMod::LicenseKey;

typedef Common::list<Core::AttributeValue> ValueList;

// A 4-byte list header comes before the first record.
const std::size_t LIST_HEADER_BYTES = 4;
// Each tagged entry is a 2-byte header, starting with its type, followed by a value of valueWidth
// bytes.
const unsigned TLE_AREA_BYTES = 36;
const unsigned TLE_HEADER_BYTES = 2;

// The widest value (3 bytes) of an entry starting at the area's last byte stays in the record.
static_assert(offsetof(_KEY_RECORD_WITH_STATUS, bKeyTLE) + TLE_AREA_BYTES - 1 + TLE_HEADER_BYTES + 3 <=
                  sizeof(_KEY_RECORD_WITH_STATUS),
              "tagged data values are read inside the record");

// A bit's position here is its KeyVerdict value. For status 0x06, bit 0x04 is tested before 0x02,
// which gives index 2, KEY_SERIAL_NUMBER_MISMATCH.
const std::uint16_t VERDICT_BITS[] = {0x10, 0x08, 0x04, 0x02, 0x01};

std::uint16_t read16(const unsigned char* value)
{
    std::uint16_t number;
    // memcpy reads the two bytes at any alignment, and byteOrder16 converts them from the reply's
    // little-endian order.
    std::memcpy(&number, value, sizeof number);
    return byteOrder16(number);
}

// The width of the value of an entry type; 0 for a type the walk does not know.
unsigned valueWidth(unsigned char type)
{
    // The index is the entry type; for example, type 6 (transaction number) is 3 bytes wide. Type
    // 0 and types 12 and above give 0.
    static const unsigned char WIDTHS[] = {0, 1, 2, 1, 1, 2, 3, 2, 2, 2, 1, 2};
    return type < sizeof WIDTHS ? WIDTHS[type] : 0;
}

const char* licenseTypeValue(unsigned char code, const TleNames& names)
{
    // Only the low four bits count: 0x24 gives 4 and the third name, and any code outside 1, 2, 4,
    // 7 and 9 gives the last name.
    switch (code & 0x0F) {
    case 1: return names.licenseTypes[0];
    case 2: return names.licenseTypes[1];
    case 4: return names.licenseTypes[2];
    case 7: return names.licenseTypes[3];
    case 9: return names.licenseTypes[4];
    default: return names.licenseTypes[5];
    }
}

// Appends to a list value the target may already hold under that name.
void appendToList(Core::Device& target, const char* name, const std::string& element)
{
    ValueList list;
    if (target.HasAttribute(name)) {
        const Core::AttributeValue held = target.GetAttribute(name);
        // An earlier value is kept only when it is a list; any other value is replaced by a
        // one-element list.
        if (const ValueList* earlier = held.GetAs<ValueList>())
            list = *earlier;
    }
    list.push_back(Core::AttributeValue(element));
    // The whole list is republished, so each type 2 or 3 entry adds one element.
    publish(target, name, Core::AttributeValue(list));
}

void publishEntry(Core::Device& target, unsigned char type, const unsigned char* value, const TleNames& names)
{
    switch (type) {
    case 1: publish(target, names.keyVersion, std::to_string(value[0])); break;
    case 2: appendToList(target, Names::ATTR_NAME_PRODUCTS_ENABLED, FieldText(value, 2)); break;
    case 3: appendToList(target, Names::ATTR_NAME_PRODUCT_VERSIONS, std::to_string(value[0])); break;
    case 4: publish(target, names.licenseType, licenseTypeValue(value[0], names)); break;
    case 5: publish(target, Names::ATTR_NAME_TRANSACTION_DATE, transactionDateText(read16(value))); break;
    case 6:
        publish(target, Names::ATTR_NAME_TRANSACTION_NUMBER,
                std::to_string(read16(value) + (static_cast<unsigned>(value[2]) << 16)));
        break;
    case 7: {
        const std::uint16_t seats = read16(value);
        publish(target, Names::ATTR_NAME_SITE_LICENSE_SEATS,
                seats == 0 ? std::string(Names::ATTR_VALUE_SITE_LICENSE_SEATS_UNLIMITED) : std::to_string(seats));
        break;
    }
    case 8: publish(target, Names::ATTR_NAME_DEMO_LICENSE_DAYS, std::to_string(read16(value))); break;
    case 9: publish(target, Names::ATTR_NAME_BETA_LICENSE_DAYS, std::to_string(read16(value))); break;
    case 10: {
        ValueList mask;
        // Bit 0x08 of the first byte picks the lite version, else full; a one-element list
        // replaces any earlier mask.
        mask.push_back(Core::AttributeValue((value[0] & 0x08) ? Names::ATTR_VALUE_FEATURE_MASK_LITE_VERSION
                                                             : Names::ATTR_VALUE_FEATURE_MASK_FULL_VERSION));
        publish(target, Names::ATTR_NAME_FEATURE_MASK, Core::AttributeValue(mask));
        break;
    }
    case 11: publish(target, Names::ATTR_NAME_CHECKSUM, std::to_string(read16(value))); break;
    default: break;
    }
}

// Whether the name set publishes entries of the type.
bool publishes(unsigned char type, const TleNames& names)
{
    // With productsAndChecksum false, types 2, 3 and 11 are skipped while the others are
    // published.
    return names.productsAndChecksum || (type != 2 && type != 3 && type != 11);
}

} // namespace

KeyRecords::KeyRecords(const void* reply, std::size_t held)
    : m_reply(static_cast<const unsigned char*>(reply)), m_held(reply ? held : 0)
{
}

unsigned KeyRecords::count() const
{
    if (!bufferHolds(m_held, 0, LIST_HEADER_BYTES))
        return 0;
    // The announced length is in bytes. If 1040 bytes are announced (8 records) but 604 bytes are
    // held, room is 4, so count() returns 4.
    const unsigned announced = read16(m_reply) / RECORD_BYTES;
    const std::size_t room = (m_held - LIST_HEADER_BYTES) / RECORD_BYTES;
    return announced < room ? announced : static_cast<unsigned>(room);
}

const _KEY_RECORD_WITH_STATUS& KeyRecords::record(unsigned index) const
{
    return *reinterpret_cast<const _KEY_RECORD_WITH_STATUS*>(m_reply + LIST_HEADER_BYTES + index * RECORD_BYTES);
}

std::string recordFeatureName(const _KEY_RECORD_WITH_STATUS& record)
{
    return FieldText(record.sFeatureName, sizeof record.sFeatureName);
}

std::string recordKeyText(const _KEY_RECORD_WITH_STATUS& record)
{
    return FieldText(record.sLicenseKey, sizeof record.sLicenseKey);
}

std::string recordEntryDate(const _KEY_RECORD_WITH_STATUS& record)
{
    // The entry date is stored little-endian and already packed, so it is only converted and
    // formatted.
    return PackedDateToText(byteOrder32(record.dwKeyEntryDate));
}

KeyVerdict recordVerdict(const _KEY_RECORD_WITH_STATUS& record)
{
    const std::uint16_t status = byteOrder16(record.wKeyStatus);
    for (unsigned i = 0; i < sizeof VERDICT_BITS / sizeof VERDICT_BITS[0]; ++i)
        if (status & VERDICT_BITS[i])
            return static_cast<KeyVerdict>(i);
    return KEY_OK;
}

std::string transactionDateText(std::uint16_t value)
{
    // Value 800 gives day (800 & 31) + 1 = 1, month (25 % 12) + 1 = 2 and year 2001 + 2 = 2003.
    // Since 12 × 32 = 384, the months and years agree.
    const std::uint32_t day = (value & 31u) + 1;
    const std::uint32_t month = ((value >> 5) % 12u) + 1;
    const std::uint32_t year = 2001u + value / 384u;
    return PackedDateToText(year << 16 | month << 8 | day);
}

// The values of an entry that starts inside the area may reach past it: they are read from the
// record bytes that follow, which the widest entry never leaves.
void publishTaggedData(Core::Device& target, const _KEY_RECORD_WITH_STATUS& record, const TleNames& names)
{
    const unsigned char* area = record.bKeyTLE;
    unsigned position = 0;
    while (position < TLE_AREA_BYTES && area[position] != 0) {
        const unsigned char type = area[position];
        const unsigned width = valueWidth(type);
        // An unknown type gives no width to skip, so the walk tries again at the next byte.
        if (width == 0) {
            ++position;
            continue;
        }
        if (publishes(type, names))
            publishEntry(target, type, area + position + TLE_HEADER_BYTES, names);
        // The position moves past skipped entries too; a type 6 entry at 0 puts the next one at 5.
        position += TLE_HEADER_BYTES + width;
    }
}

} // namespace Operations
