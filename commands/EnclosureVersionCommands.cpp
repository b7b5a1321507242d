/*
 * Reads two sources of enclosure versions: the element descriptor page, decoded against a
 * configuration page read separately, and the vendor sub-component buffer. decode converts header
 * words after a transfer, and getVersions then passes the buffers to the decoders.
 */
#include "commands/EnclosureVersionCommands.h"

#include "commands/BigEndian.h"

using namespace Interface::SysMod::Command;

namespace {

const std::uint8_t ELEMENT_DESCRIPTOR_PAGE = 0x07;
const std::uint8_t READ_BUFFER = 0x3C;
const std::uint8_t VENDOR_MODE = 0x01;
const std::uint8_t SUBCOMPONENT_BUFFER = 0xD0;

// A diagnostic page arrives as its 4-byte header and the page length (bytes 2-3, host order by
// now) after it, never beyond its buffer.
std::uint32_t arrivedLength(const std::uint8_t* page, std::uint32_t held)
{
    if (held < 4)
        return held;
    // Example: a page length of 100 gives 104 bytes; with 64 held the result is 64.
    std::uint32_t arrived = 4u + ByteOrder::readHost16(page + 2);
    return arrived < held ? arrived : held;
}

} // namespace

ReadEnclosureSubcomponentVersions2::ReadEnclosureSubcomponentVersions2(void* buffer)
    : CdbCommand(6, DIRECTION_IN, buffer, PAGE_LENGTH)
{
    setDiagnosticPageCdb(ELEMENT_DESCRIPTOR_PAGE, PAGE_LENGTH);
}

bool ReadEnclosureSubcomponentVersions2::decode()
{
    convertDiagnosticPageHeader();
    return true;
}

bool ReadEnclosureSubcomponentVersions2::getVersions(const void* configuration, std::uint32_t held)
{
    const std::uint8_t* page = static_cast<const std::uint8_t*>(configuration);
    if (page == nullptr)
        return false;
    // Both pages are cut to what arrived, so the decoder stays within each reported length.
    decodeElementVersions(page, arrivedLength(page, held), reply(), arrivedLength(reply(), PAGE_LENGTH), versions);
    return true;
}

ReadEnclosureSubcomponentVersions::ReadEnclosureSubcomponentVersions(void* buffer)
    : CdbCommand(10, DIRECTION_IN, buffer, REPLY_LENGTH)
{
    setBufferCdb(READ_BUFFER, VENDOR_MODE, SUBCOMPONENT_BUFFER, REPLY_LENGTH);
}

bool ReadEnclosureSubcomponentVersions::decode()
{
    ByteOrder::convertFromBigEndian16(reply() + 2);
    return true;
}

bool ReadEnclosureSubcomponentVersions::getVersions()
{
    // The full 164 bytes are offered; the decoder stops at the first record without its marker.
    decodeComponentVersions(reply(), REPLY_LENGTH, versions);
    return true;
}
