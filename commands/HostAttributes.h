#pragma once

#include "common/List.h"
#include "common/Map.h"

#include <cstdint>
#include <string>

// One entry of the controller's access control list, bytes as they came.
struct AclEntry {
    std::uint8_t entryBytes32to39[8];
    std::uint8_t entryBytes24to31[8];
    std::uint8_t entryFlag;
};

// One 40-byte host-attribute record, in the fields the report and maintain commands carry.
struct HostAttributeRecord {
    std::uint8_t recordByte0;
    std::uint8_t recordByte1;
    std::uint8_t recordBytes8to15[8];
    std::uint8_t recordBytes16to31[16];
    std::uint8_t recordBytes32to35[4];
    bool recordFlag; // bit 7 of wire byte 1 when maintained
};

const std::uint32_t ACL_ENTRY = 40;
const std::uint32_t MAX_ACL_ENTRIES = 64;
const std::uint32_t HOST_ATTRIBUTE_RECORD = 40;
const std::uint32_t MAX_HOST_ATTRIBUTE_RECORDS = 127;
const std::uint32_t HOST_MODE_RECORD = 20;
const std::uint32_t MAX_HOST_MODES = 129;
const std::uint32_t HOST_LIST_HEADER = 8;

// The decoders take whole records after the 8-byte header only while they lie within the bytes
// held, and never more than their list's maximum.

// The ACL entries counted by bytes 2-3; the reply flag is bit 0 of byte 1.
void decodeAclEntries(const std::uint8_t* reply, std::uint32_t held, std::uint8_t& replyFlag,
                      Common::list<AclEntry>& entries);

// (list length − 4) / 40 records, the list length at bytes 0-3 (none when it is below 4); the
// header word is bytes 4-7. Both big-endian.
void decodeHostAttributes(const std::uint8_t* reply, std::uint32_t held, std::uint32_t& headerWord,
                          Common::list<HostAttributeRecord>& records);

// (list length − 4) / 20 records of mode number (byte 0) and name (bytes 4-19 up to the first zero).
void decodeHostModes(const std::uint8_t* reply, std::uint32_t held, std::uint32_t& headerWord,
                     Common::map<unsigned char, std::string>& modes);

// The parameter list of a host-attribute update: a 28-byte header with the two identifiers (first
// 8 bytes of each, zero-filled) and the value, then at most 127 records.
std::string encodeHostAttributes(const std::string& identifier, const std::string& secondIdentifier,
                                 std::uint32_t value, const Common::list<HostAttributeRecord>& records);

// The first 8 bytes of an identifier, zero-filled when it is shorter.
void copyIdentifier(std::uint8_t* destination, const std::string& identifier);
