/*
 * Walks the descriptors of a device identification VPD page, each a 4-byte header plus its
 * designator, and copies every complete one into a DesignationDescriptor, bounded by both the page
 * length and the bytes held.
 */
#include "commands/Designators.h"

#include "structures/BufferBounds.h"

namespace {

const std::uint8_t DEVICE_IDENTIFICATION_PAGE = 0x83;
const std::uint32_t PAGE_HEADER = 4;
const std::uint32_t DESCRIPTOR_HEADER = 4;

DesignationDescriptor describe(const std::uint8_t* descriptor)
{
    DesignationDescriptor read;
    read.bCodeSet = descriptor[0] & 0x0F;
    read.bIdentifierType = descriptor[1] & 0x0F;
    read.bAssociation = (descriptor[1] >> 4) & 0x03;
    read.bIdentifierLength = descriptor[3];
    // The designator is copied as raw bytes, zeros included, for its full length.
    read.bIdentifier.assign(reinterpret_cast<const char*>(descriptor + DESCRIPTOR_HEADER), descriptor[3]);
    return read;
}

} // namespace

void decodeDesignators(const std::uint8_t* page, std::uint32_t held, std::uint8_t minimumPageLength,
                       Common::list<DesignationDescriptor>& descriptors)
{
    if (page == nullptr || held < PAGE_HEADER || page[1] != DEVICE_IDENTIFICATION_PAGE)
        return;
    std::uint32_t pageLength = page[3];
    if (pageLength < minimumPageLength)
        return;
    // Example: page length 20 with 16 bytes held ends the walk at 16, not 24.
    std::uint32_t end = PAGE_HEADER + pageLength;
    if (end > held)
        end = held;
    std::uint32_t offset = PAGE_HEADER;
    while (bufferHolds(end, offset, DESCRIPTOR_HEADER)) {
        // For example, a descriptor at offset 4 with length 8 puts the next one at 16.
        std::uint32_t length = page[offset + 3];
        if (!bufferHolds(end, offset + DESCRIPTOR_HEADER, length))
            break;
        descriptors.push_back(describe(page + offset));
        offset += DESCRIPTOR_HEADER + length;
    }
}
