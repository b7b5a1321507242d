#pragma once

#include "common/List.h"

#include <cstdint>
#include <string>

// One designation descriptor of a device identification page (INQUIRY VPD page 0x83).
struct DesignationDescriptor {
    std::uint8_t bCodeSet;          // byte 0 bits 3-0
    std::uint8_t bIdentifierType;   // byte 1 bits 3-0
    std::uint8_t bAssociation;      // byte 1 bits 5-4
    std::uint8_t bIdentifierLength; // byte 3
    std::string bIdentifier;        // the designator bytes as they came

    DesignationDescriptor() : bCodeSet(0), bIdentifierType(0), bAssociation(0), bIdentifierLength(0) {}
};

// Appends the page's descriptors in order when byte 1 is 0x83 and the page length (byte 3)
// is at least minimumPageLength. The walk ends at the page length or at the bytes held,
// whichever comes first; a descriptor cut by that end is not taken.
void decodeDesignators(const std::uint8_t* page, std::uint32_t held, std::uint8_t minimumPageLength,
                       Common::list<DesignationDescriptor>& descriptors);
