/*
 * Decodes the host report replies into the caller's containers and encodes the host-attribute
 * update list. Each decoder first checks that the 8-byte header is held and reads its count.
 * heldRecords then clamps that count, so every record copied lies within the bytes held and within
 * the list's maximum. copyIdentifier fixes identifiers at 8 bytes, both for the CDB and for the
 * update header.
 */
#include "commands/HostAttributes.h"

#include "commands/BigEndian.h"
#include "structures/BufferBounds.h"

#include <cstring>

namespace {

const std::uint32_t IDENTIFIER_LENGTH = 8;
const std::uint32_t LIST_LENGTH_BIAS = 4;
const std::uint32_t MAINTAIN_HEADER = 28;
const std::uint8_t RECORD_FLAG_BIT = 0x80;
const std::uint32_t MODE_NAME = 16;

// Records the list length announces, within the bytes held and the list's maximum.
std::uint32_t heldRecords(std::uint32_t announced, std::uint32_t held, std::uint32_t size, std::uint32_t maximum)
{
    // Example: 2568 bytes held with 40-byte records fit (2568 − 8) / 40 = 64 records, so an
    // announced 70 becomes 64 before the maximum applies.
    std::uint32_t fit = held > HOST_LIST_HEADER ? (held - HOST_LIST_HEADER) / size : 0;
    if (announced > fit)
        announced = fit;
    return announced < maximum ? announced : maximum;
}

std::uint32_t recordsFromLength(const std::uint8_t* reply, std::uint32_t size)
{
    std::uint32_t length = ByteOrder::readBigEndian32(reply);
    // The length is taken to cover bytes 4-7 plus the records. A length of 84 gives (84 − 4) / 40
    // = 2 records, and a length under 4 gives none instead of wrapping around.
    return length < LIST_LENGTH_BIAS ? 0 : (length - LIST_LENGTH_BIAS) / size;
}

} // namespace

void copyIdentifier(std::uint8_t* destination, const std::string& identifier)
{
    // Zeroing first pads a shorter identifier. A longer one is cut at 8 bytes, and no terminator
    // is written.
    std::memset(destination, 0, IDENTIFIER_LENGTH);
    std::memcpy(destination, identifier.data(), identifier.size() < IDENTIFIER_LENGTH ? identifier.size()
                                                                                          : IDENTIFIER_LENGTH);
}

void decodeAclEntries(const std::uint8_t* reply, std::uint32_t held, std::uint8_t& replyFlag,
                      Common::list<AclEntry>& entries)
{
    if (reply == nullptr || held < HOST_LIST_HEADER)
        return;
    // On a reply shorter than the header, this flag is not written and keeps the caller's value.
    replyFlag = reply[1] & 1;
    std::uint32_t count = heldRecords(ByteOrder::readBigEndian16(reply + 2), held, ACL_ENTRY, MAX_ACL_ENTRIES);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t* entry = reply + HOST_LIST_HEADER + ACL_ENTRY * i;
        AclEntry read = {};
        // Only bytes 24-39 of each 40-byte entry are kept, and entryFlag stays zero from the
        // initializer.
        std::memcpy(read.entryBytes32to39, entry + 32, sizeof read.entryBytes32to39);
        std::memcpy(read.entryBytes24to31, entry + 24, sizeof read.entryBytes24to31);
        entries.push_back(read);
    }
}

void decodeHostAttributes(const std::uint8_t* reply, std::uint32_t held, std::uint32_t& headerWord,
                          Common::list<HostAttributeRecord>& records)
{
    if (reply == nullptr || held < HOST_LIST_HEADER)
        return;
    headerWord = ByteOrder::readBigEndian32(reply + 4);
    std::uint32_t count = heldRecords(recordsFromLength(reply, HOST_ATTRIBUTE_RECORD), held, HOST_ATTRIBUTE_RECORD,
                                      MAX_HOST_ATTRIBUTE_RECORDS);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t* wire = reply + HOST_LIST_HEADER + HOST_ATTRIBUTE_RECORD * i;
        HostAttributeRecord read = {};
        // Bytes 2-7 of each record are skipped, and recordFlag stays false in decoded records.
        read.recordByte0 = wire[0];
        read.recordByte1 = wire[1];
        std::memcpy(read.recordBytes8to15, wire + 8, sizeof read.recordBytes8to15);
        std::memcpy(read.recordBytes16to31, wire + 16, sizeof read.recordBytes16to31);
        std::memcpy(read.recordBytes32to35, wire + 32, sizeof read.recordBytes32to35);
        records.push_back(read);
    }
}

void decodeHostModes(const std::uint8_t* reply, std::uint32_t held, std::uint32_t& headerWord,
                     Common::map<unsigned char, std::string>& modes)
{
    if (reply == nullptr || held < HOST_LIST_HEADER)
        return;
    headerWord = ByteOrder::readBigEndian32(reply + 4);
    std::uint32_t count =
        heldRecords(recordsFromLength(reply, HOST_MODE_RECORD), held, HOST_MODE_RECORD, MAX_HOST_MODES);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t* record = reply + HOST_LIST_HEADER + HOST_MODE_RECORD * i;
        const char* name = reinterpret_cast<const char*>(record + 4);
        // strnlen stops at the first zero or after 16 bytes, so a name that fills all 16 bytes
        // stays bounded. A repeated mode number keeps the last name.
        modes[record[0]] = std::string(name, strnlen(name, MODE_NAME));
    }
}

std::string encodeHostAttributes(const std::string& identifier, const std::string& secondIdentifier,
                                 std::uint32_t value, const Common::list<HostAttributeRecord>& records)
{
    std::uint32_t count = records.size();
    if (count > MAX_HOST_ATTRIBUTE_RECORDS)
        count = MAX_HOST_ATTRIBUTE_RECORDS;
    // Bytes 0-3 and 20-23 of the header stay zero. Two records give 28 + 80 = 108 bytes.
    std::string list(MAINTAIN_HEADER + HOST_ATTRIBUTE_RECORD * count, '\0');
    std::uint8_t* bytes = reinterpret_cast<std::uint8_t*>(&list[0]);
    copyIdentifier(bytes + 4, identifier);
    copyIdentifier(bytes + 12, secondIdentifier);
    ByteOrder::writeBigEndian32(bytes + 24, value);
    std::uint32_t i = 0;
    // The loop stops on the clamped count rather than at the list's end, so records past 127 are
    // dropped.
    for (Common::list<HostAttributeRecord>::const_iterator it = records.begin(); i < count; ++it, ++i) {
        std::uint8_t* wire = bytes + MAINTAIN_HEADER + HOST_ATTRIBUTE_RECORD * i;
        wire[0] = it->recordByte0;
        // Of byte 1, only bit 7 is sent, so recordByte1 is not carried. Bytes 2-7 and 32-39 stay
        // zero.
        wire[1] = it->recordFlag ? RECORD_FLAG_BIT : 0;
        std::memcpy(wire + 8, it->recordBytes8to15, sizeof it->recordBytes8to15);
        std::memcpy(wire + 16, it->recordBytes16to31, sizeof it->recordBytes16to31);
    }
    return list;
}
