/*
 * Builds INQUIRY CDBs and reads the device identification page (0x83) into a 157-byte stack
 * buffer, which is decoded with decodeDesignators. VPDPage83 keeps every descriptor.
 * VolumeIdentification copies only the NAA 6 designator and the 4-byte vendor designator into the
 * caller's 20-byte record.
 */
#include "commands/InquiryCommands.h"

#include <cstring>

using Interface::SysMod::Command::DIRECTION_IN;

namespace {

const std::uint8_t INQUIRY = 0x12;
const std::uint8_t EVPD = 0x01;
const std::uint8_t DEVICE_IDENTIFICATION = 0x83;
// Page lengths below which the page holds no descriptor worth walking.
const std::uint8_t DESCRIPTOR_PAGE_MINIMUM = 8;
const std::uint8_t VOLUME_PAGE_MINIMUM = 28;

const std::uint8_t DESIGNATOR_NAA = 3;
const std::uint8_t DESIGNATOR_VENDOR = 0;
const std::uint8_t NAA_REGISTERED_EXTENDED = 6;
const std::uint32_t NAA_LENGTH = 16;
const std::uint32_t VENDOR_LENGTH = 4;

} // namespace

InquiryCommand::InquiryCommand(void* buffer, std::uint32_t length, bool vitalProductData, std::uint8_t pageCode)
    : CdbCommand(6, DIRECTION_IN, buffer, length)
{
    m_cdb[0] = INQUIRY;
    if (vitalProductData) {
        m_cdb[1] = EVPD;
        m_cdb[2] = pageCode;
    }
    // The 6-byte CDB has a single allocation byte, so only the low byte of the length is sent. The
    // fixed lengths the subclasses pass (95, 255, 64, 60) all fit.
    m_cdb[4] = static_cast<std::uint8_t>(length);
}

bool IdentificationPageCommand::readPage(SCSIDevice& device, std::uint8_t (&page)[PAGE_LENGTH])
{
    std::memset(page, 0, PAGE_LENGTH);
    std::uint8_t cdb[6] = {INQUIRY, EVPD, DEVICE_IDENTIFICATION, 0, PAGE_LENGTH, 0};
    return transfer(device, cdb, sizeof cdb, DIRECTION_IN, page, PAGE_LENGTH);
}

VPDPage83::VPDPage83() = default;

VPDPage83::~VPDPage83() = default;

bool VPDPage83::send(SCSIDevice& device)
{
    // Clearing first keeps a failed send from leaving the descriptors of an earlier send.
    m_descriptors.clear();
    std::uint8_t page[PAGE_LENGTH];
    if (!readPage(device, page))
        return false;
    decodeDesignators(page, PAGE_LENGTH, DESCRIPTOR_PAGE_MINIMUM, m_descriptors);
    return true;
}

VolumeIdentification::VolumeIdentification(void* identifier)
    : m_identifier(static_cast<std::uint8_t*>(identifier))
{
}

bool VolumeIdentification::send(SCSIDevice& device)
{
    std::uint8_t page[PAGE_LENGTH];
    if (readPage(device, page)) {
        Common::list<DesignationDescriptor> descriptors;
        // When several descriptors match, a later one overwrites the bytes an earlier one copied.
        decodeDesignators(page, PAGE_LENGTH, VOLUME_PAGE_MINIMUM, descriptors);
        for (Common::list<DesignationDescriptor>::const_iterator it = descriptors.begin(); it != descriptors.end();
             ++it)
            take(*it);
    }
    // Judged after a failed transfer too; execute then fails on the status anyway.
    static const std::uint8_t NONE[NAA_LENGTH] = {};
    // Only bytes 0-15 are judged, so a vendor designator without the NAA one still fails.
    return std::memcmp(m_identifier, NONE, NAA_LENGTH) != 0;
}

void VolumeIdentification::take(const DesignationDescriptor& descriptor)
{
    const std::string& bytes = descriptor.bIdentifier;
    // The NAA type is the top four bits of the first byte, so only a first byte from 0x60 to 0x6F
    // is taken.
    if (descriptor.bIdentifierType == DESIGNATOR_NAA && bytes.size() == NAA_LENGTH &&
        (static_cast<std::uint8_t>(bytes[0]) >> 4) == NAA_REGISTERED_EXTENDED)
        std::memcpy(m_identifier, bytes.data(), NAA_LENGTH);
    else if (descriptor.bIdentifierType == DESIGNATOR_VENDOR && bytes.size() == VENDOR_LENGTH)
        std::memcpy(m_identifier + NAA_LENGTH, bytes.data(), VENDOR_LENGTH);
}
