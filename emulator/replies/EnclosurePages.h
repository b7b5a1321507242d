#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// What an enclosure processor answers about itself: the enclosure services diagnostic pages
// (configuration 0x01, element descriptor 0x07) and the vendor buffers it reads out with READ
// BUFFER mode 1 (sub-component versions 0xD0, the expander chip revision, sub-component
// memory areas). Multi-byte numbers are big-endian unless a comment says otherwise.
namespace Emu {
namespace Ses {

// Element types of the enclosure services standard.
const uint8_t POWER_SUPPLY = 0x02;
const uint8_t COOLING = 0x03;
const uint8_t TEMPERATURE_SENSOR = 0x04;
const uint8_t ENCLOSURE_SERVICES_CONTROLLER = 0x07;
const uint8_t ENCLOSURE = 0x0E;
const uint8_t SAS_EXPANDER = 0x18;
const uint8_t SAS_CONNECTOR = 0x19;
const uint8_t ARRAY_DEVICE_SLOT = 0x17;

struct ElementType {
    uint8_t type = 0;
    std::string text;                  // the type descriptor text of the configuration page
    std::string overall;               // the overall element's descriptor text
    std::vector<std::string> elements; // one descriptor text per possible element
};

struct EnclosureIdentity {
    uint64_t logicalId = 0;
    std::string vendor, product, revision;
};

// Configuration page: one enclosure descriptor of 40 bytes at page byte 8 (length byte at 11,
// logical id at 12, vendor at 20, product at 28, revision at 44), then one 4-byte type header
// per element type (type, element count, subenclosure, text length), then the type texts.
std::vector<uint8_t> configurationPage(const EnclosureIdentity& identity, const std::vector<ElementType>& types,
                                       uint32_t generation);
// Element descriptor page: from page byte 8, per type the overall descriptor, then one
// descriptor per element (2 reserved bytes, 2-byte length, text); every element of a type
// gets the length of the longest of them, padded with blanks.
std::vector<uint8_t> elementDescriptorPage(const std::vector<ElementType>& types, uint32_t generation);

struct ComponentVersion {
    uint8_t kind = 0;                  // 0 the processor, 1 backplane, 2 fan control, ... 6 power supply
    std::string version;               // 4 characters
};
// Sub-component versions (buffer 0xD0, 164 bytes): the record bytes' length at 2-3, then 8-byte
// records from byte 4, each the marker 0x10, the kind at +2 and the version at +4 to +7.
std::vector<uint8_t> subcomponentVersions(const std::vector<ComponentVersion>& versions);
// Expander chip revision (buffer 0xD0, 24 bytes): descriptor 0x11 at 12, the revision at 20-23.
std::vector<uint8_t> expanderChipRevision(uint32_t revision);

// Records of a sub-component memory area (buffers 0x20 and 0x01), 256 bytes of items.
struct SubcomponentRecords {
    std::string boardSerial, serial, partNumber, systemSku, sparePartNumber;
    bool log = false;
    uint8_t service = 0, post = 0;
    uint32_t runtime = 0;               // little-endian, like every number of these areas
    std::array<uint8_t, 6> failureCode{};
    std::string failureDescription;    // at most 20 characters
};
std::vector<uint8_t> subcomponentArea(const SubcomponentRecords& records);

} // namespace Ses
} // namespace Emu
