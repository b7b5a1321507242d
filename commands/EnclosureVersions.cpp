/*
 * Builds version text per slot from enclosure pages. decodeElementVersions walks the configuration
 * page's type headers in step with the element descriptor page, where each type has an overall
 * descriptor and then one per element. A 4-byte version field is taken from the overall descriptor
 * when it has a body, and otherwise from each element. decodeComponentVersions files the fixed
 * 8-byte records of the sub-component buffer by kind. Reads are bounded by the bytes held, and a
 * short buffer ends a walk early.
 */
#include "commands/EnclosureVersions.h"

#include "common/TextFormat.h"
#include "structures/BufferBounds.h"

namespace {

const std::uint32_t VERSION_FIELD = 4;
// The version-text offset of each element-type position; 0: the position carries none.
const std::uint8_t VERSION_OFFSETS[ELEMENT_TYPE_POSITIONS] = {0, 0, 0, 4, 4, 4, 4, 0, 0, 0, 4,
                                                               0, 4, 0, 0, 0, 4, 0, 4, 4, 0, 0};
const unsigned PORT_A_LINK_MODULE = 6;
const unsigned PORT_B_LINK_MODULE = 12;
const std::uint32_t FIRST_TYPE_HEADER = 12;
const std::uint32_t DESCRIPTOR_HEADER = 4;
const std::uint32_t ELEMENT_PAGE_HEADER = 8;

const std::uint32_t COMPONENT_RECORDS = 20;
const std::uint32_t COMPONENT_RECORD = 8;
const std::uint8_t COMPONENT_MARKER = 0x10;

// The element descriptor page seen from its first descriptor on, each read checked.
class DescriptorArea {
public:
    // Offsets count from byte 8, the first descriptor; with 8 bytes held or fewer, nothing is
    // readable.
    DescriptorArea(const std::uint8_t* page, std::uint32_t held)
        : m_bytes(page + ELEMENT_PAGE_HEADER), m_held(held > ELEMENT_PAGE_HEADER ? held - ELEMENT_PAGE_HEADER : 0)
    {
    }
    bool lengthAt(std::uint64_t offset, std::uint8_t& length) const
    {
        if (!bufferHolds(m_held, offset, DESCRIPTOR_HEADER))
            return false;
        length = m_bytes[offset + 3];
        return true;
    }
    const std::uint8_t* fieldAt(std::uint64_t offset) const
    {
        return bufferHolds(m_held, offset, VERSION_FIELD) ? m_bytes + offset : nullptr;
    }

private:
    const std::uint8_t* m_bytes;
    std::uint32_t m_held;
};

void addFields(const DescriptorArea& area, std::uint64_t overall, std::uint8_t overallLength, std::uint64_t first,
               std::uint8_t elementLength, unsigned count, unsigned textOffset, VersionList& list)
{
    // An overall descriptor with a body stands for the whole type, and its elements are not read.
    if (overallLength > 0) {
        if (const std::uint8_t* field = area.fieldAt(overall + textOffset))
            list.add(field);
        return;
    }
    if (elementLength == 0)
        return;
    for (unsigned j = 0; j < count; ++j) {
        // Every element is taken to be as long as the first; e.g. length 12 puts element 2 at
        // first + 32.
        const std::uint8_t* field = area.fieldAt(first + j * (elementLength + 4ull) + textOffset);
        if (field == nullptr)
            return;
        list.add(field);
    }
}

} // namespace

void VersionList::add(const std::uint8_t* field)
{
    // Empty text adds nothing and takes no number, so entries read "(1) a, (2) b" without gaps.
    std::string version = VersionDigitsText(field, VERSION_FIELD);
    if (version.empty())
        return;
    if (!m_text.empty())
        m_text += ", ";
    m_text += "(" + std::to_string(++m_entries) + ") " + version;
}

void decodeElementVersions(const std::uint8_t* configuration, std::uint32_t configurationHeld,
                           const std::uint8_t* descriptors, std::uint32_t descriptorsHeld,
                           std::string (&versions)[ELEMENT_TYPE_POSITIONS])
{
    if (configuration == nullptr || descriptors == nullptr || configurationHeld < FIRST_TYPE_HEADER)
        return;
    DescriptorArea area(descriptors, descriptorsHeld);
    // The first type header sits at 12 plus byte 11; each later one is 4 bytes on.
    std::uint64_t typeHeader = FIRST_TYPE_HEADER + configuration[11];
    std::uint64_t overall = 0;
    for (unsigned k = 0; k < ELEMENT_TYPE_POSITIONS; ++k, typeHeader += 4) {
        std::uint8_t overallLength = 0;
        std::uint8_t elementLength = 0;
        if (!bufferHolds(configurationHeld, typeHeader, 4) || !area.lengthAt(overall, overallLength))
            break;
        unsigned count = configuration[typeHeader + 1];
        std::uint64_t first = overall + DESCRIPTOR_HEADER + overallLength;
        if (count > 0 && !area.lengthAt(first, elementLength))
            break;
        VersionList list(versions[k]);
        if (VERSION_OFFSETS[k] != 0 && count > 0)
            addFields(area, overall, overallLength, first, elementLength, count, VERSION_OFFSETS[k], list);
        // The advance happens even for positions without a version, which keeps the walk aligned
        // with the configuration page.
        overall = first + count * (elementLength + 4ull);
    }
    // The link module positions share their text: whichever is empty takes the other's.
    if (versions[PORT_A_LINK_MODULE].empty())
        versions[PORT_A_LINK_MODULE] = versions[PORT_B_LINK_MODULE];
    else if (versions[PORT_B_LINK_MODULE].empty())
        versions[PORT_B_LINK_MODULE] = versions[PORT_A_LINK_MODULE];
}

void decodeComponentVersions(const std::uint8_t* reply, std::uint32_t held, std::string (&versions)[COMPONENT_KINDS])
{
    if (reply == nullptr)
        return;
    VersionList lists[COMPONENT_KINDS] = {VersionList(versions[0]), VersionList(versions[1]),
                                          VersionList(versions[2]), VersionList(versions[3]),
                                          VersionList(versions[4]), VersionList(versions[5]),
                                          VersionList(versions[6])};
    for (std::uint32_t i = 0; i < COMPONENT_RECORDS; ++i) {
        std::uint32_t record = 4 + COMPONENT_RECORD * i;
        // There are at most 20 records, 8 bytes apart from byte 4; the first missing marker or
        // short record ends the list.
        if (!bufferHolds(held, record, COMPONENT_RECORD) || reply[record] != COMPONENT_MARKER)
            return;
        std::uint8_t kind = reply[record + 2];
        // Byte 2 picks the kind, kinds outside the array are skipped, and the version field starts
        // at record byte 4.
        if (kind < COMPONENT_KINDS)
            lists[kind].add(reply + record + 4);
    }
}
