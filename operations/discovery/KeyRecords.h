#pragma once

#include "core/Device.h"
#include "structures/payloads/EraseAndKeyPayloads.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace Operations {

// The licence key records of a SENSE KEY RECORDS reply (little-endian, not converted): a list
// length and records of 130 bytes, 8 of them in the regular reply.
class KeyRecords {
public:
    static const std::size_t RECORD_BYTES = 130;

    // The reply and how many of its bytes are held.
    KeyRecords(const void* reply, std::size_t held);

    // The records the list length announces that lie wholly inside the reply.
    unsigned count() const;
    const _KEY_RECORD_WITH_STATUS& record(unsigned index) const;

private:
    const unsigned char* m_reply;
    std::size_t m_held;
};

// The feature name and the key text of a record, each up to its first NUL.
std::string recordFeatureName(const _KEY_RECORD_WITH_STATUS& record);
std::string recordKeyText(const _KEY_RECORD_WITH_STATUS& record);
// The date the key was entered, "year-month-day".
std::string recordEntryDate(const _KEY_RECORD_WITH_STATUS& record);

// The controller's verdict on a key: the first of its status bits 0x10, 0x08, 0x04, 0x02 and
// 0x01 that is set decides.
enum KeyVerdict {
    KEY_EXPIRED,
    KEY_HARDWARE_MISMATCH,
    KEY_SERIAL_NUMBER_MISMATCH,
    KEY_UNKNOWN_FEATURE_NAME,
    KEY_DUPLICATE_FEATURE_NAME,
    KEY_OK,
};
KeyVerdict recordVerdict(const _KEY_RECORD_WITH_STATUS& record);

// The packed date of a transaction-date entry: day in bits 0-4 (from 1), then months and
// years since 2001 in units of 32 and 384 days.
std::string transactionDateText(std::uint16_t value);

// How a kind of device names the entries of a key's tagged data where the kinds differ: the key
// version, the licence type and its values (flex, demo, demo with seats, free flex, site,
// unknown), and whether the product lists (types 2 and 3) and the checksum (type 11) are
// published. The other entries have the same names on every kind.
struct TleNames {
    const char* keyVersion;
    const char* licenseType;
    const char* licenseTypes[6];
    bool productsAndChecksum;
};

// Walks the record's tagged data and publishes each entry on the target: the walk stops at a
// type 0 or after the 36th byte, and an unknown type moves it by one byte.
void publishTaggedData(Core::Device& target, const _KEY_RECORD_WITH_STATUS& record, const TleNames& names);

} // namespace Operations
