#pragma once

#include <cstdint>
#include <string>

// Readable version lists of an enclosure's sub-components: "(1) 1.2, (2) 0100", one entry per
// version field that holds digits or dots, numbered per list from 1.
class VersionList {
public:
    explicit VersionList(std::string& text) : m_text(text), m_entries(0) {}
    // Adds the digits and dots of a 4-byte field; a field without any adds nothing.
    void add(const std::uint8_t* field);

private:
    std::string& m_text;
    unsigned m_entries;
};

const unsigned ELEMENT_TYPE_POSITIONS = 22;
const unsigned COMPONENT_KINDS = 7;

// The versions of each element-type position from the element descriptor page (page 7) and the
// configuration page (page 1) that tells how many elements each type has. Each page is read
// only within the bytes given; a walk that would leave them ends there. The port A and port B
// link modules share a list when only one of them reports.
void decodeElementVersions(const std::uint8_t* configuration, std::uint32_t configurationHeld,
                           const std::uint8_t* descriptors, std::uint32_t descriptorsHeld,
                           std::string (&versions)[ELEMENT_TYPE_POSITIONS]);

// The versions of the sub-component records of buffer 0xD0: up to 20 records of 8 bytes from
// byte 4, ending at the first record without the 0x10 marker.
void decodeComponentVersions(const std::uint8_t* reply, std::uint32_t held,
                             std::string (&versions)[COMPONENT_KINDS]);
