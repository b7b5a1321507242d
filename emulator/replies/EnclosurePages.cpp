/*
 * Builds enclosure services diagnostic pages and vendor buffers as byte vectors. The two pages
 * start from pageHeader, grow by appended parts and end with finish, which must run last because
 * it measures the finished page. The vendor buffers start zeroed at a fixed size. subcomponentArea
 * chains large items, adds an end tag and pads the result to 256 bytes.
 */
#include "emulator/replies/EnclosurePages.h"

#include "emulator/replies/ByteFields.h"

namespace Emu {
namespace Ses {

namespace {

const size_t ENCLOSURE_DESCRIPTOR_LENGTH = 36;

std::vector<uint8_t> pageHeader(uint8_t page, uint32_t generation)
{
    std::vector<uint8_t> header(8, 0);
    header[0] = page;
    Bytes::putBe(header, 4, generation, 4);
    return header;
}

void finish(std::vector<uint8_t>& page)
{
    // The length counts every byte after the first four. An 8-byte header, a 40-byte enclosure
    // descriptor and one 4-byte type header give 52 bytes, so the length is 48. Only the low 16
    // bits are stored.
    Bytes::putBe(page, 2, page.size() - 4, 2);
}

void append(std::vector<uint8_t>& to, const std::vector<uint8_t>& bytes)
{
    to.insert(to.end(), bytes.begin(), bytes.end());
}

std::vector<uint8_t> descriptor(const std::string& text, size_t length)
{
    // The length is stored as given, and the text is blank-padded or cut to it: "Fan" with length
    // 5 gives 00 00 00 05 'F' 'a' 'n' ' ' ' '.
    std::vector<uint8_t> d(4 + length, ' ');
    d[0] = d[1] = 0;
    Bytes::putBe(d, 2, length, 2);
    Bytes::putText(d, 4, length, text);
    return d;
}

// A large item of a memory area: header with the tag, the 16-bit length, the data.
void largeItem(std::vector<uint8_t>& area, uint8_t tag, const std::vector<uint8_t>& data)
{
    // The tag is ORed with 0x80, and the length follows least significant byte first: 300 data
    // bytes give 2C 01.
    area.push_back(static_cast<uint8_t>(0x80 | tag));
    area.push_back(static_cast<uint8_t>(data.size()));
    area.push_back(static_cast<uint8_t>(data.size() >> 8));
    append(area, data);
}

void textItem(std::vector<uint8_t>& area, uint8_t tag, const std::string& text)
{
    // Empty text writes no item at all, so an absent record is left out rather than written empty.
    if (!text.empty())
        largeItem(area, tag, std::vector<uint8_t>(text.begin(), text.end()));
}

} // namespace

std::vector<uint8_t> configurationPage(const EnclosureIdentity& identity, const std::vector<ElementType>& types,
                                       uint32_t generation)
{
    std::vector<uint8_t> page = pageHeader(0x01, generation);
    std::vector<uint8_t> enclosure(4 + ENCLOSURE_DESCRIPTOR_LENGTH, 0);
    enclosure[0] = 0x11;                            // one enclosure services process, this one
    // The type count and each text length are single bytes; values above 255 keep only their low 8
    // bits.
    enclosure[2] = static_cast<uint8_t>(types.size());
    enclosure[3] = static_cast<uint8_t>(ENCLOSURE_DESCRIPTOR_LENGTH);
    Bytes::putBe(enclosure, 4, identity.logicalId, 8);
    Bytes::putText(enclosure, 12, 8, identity.vendor);
    Bytes::putText(enclosure, 20, 16, identity.product);
    Bytes::putText(enclosure, 36, 4, identity.revision);
    append(page, enclosure);
    // All type headers come first and all texts follow in the same order, so a reader pairs the
    // n-th text with the n-th header through the lengths.
    for (const ElementType& t : types)
        append(page, {t.type, static_cast<uint8_t>(t.elements.size()), 0, static_cast<uint8_t>(t.text.size())});
    for (const ElementType& t : types)
        append(page, std::vector<uint8_t>(t.text.begin(), t.text.end()));
    finish(page);
    return page;
}

std::vector<uint8_t> elementDescriptorPage(const std::vector<ElementType>& types, uint32_t generation)
{
    std::vector<uint8_t> page = pageHeader(0x07, generation);
    for (const ElementType& t : types) {
        append(page, descriptor(t.overall, t.overall.size()));
        size_t length = 0;
        // The longest element text sets one length for every element of this type; the overall
        // descriptor keeps its own length.
        for (const std::string& e : t.elements)
            length = e.size() > length ? e.size() : length;
        for (const std::string& e : t.elements)
            append(page, descriptor(e, length));
    }
    finish(page);
    return page;
}

std::vector<uint8_t> subcomponentVersions(const std::vector<ComponentVersion>& versions)
{
    std::vector<uint8_t> data(164, 0);
    // At most 20 records fit, since 4 + 20 × 8 = 164 bytes; any further versions are dropped.
    const size_t records = versions.size() < 20 ? versions.size() : 20;
    Bytes::putBe(data, 2, 8 * records, 2);
    for (size_t i = 0; i < records; ++i) {
        data[4 + 8 * i] = 0x10;
        data[4 + 8 * i + 2] = versions[i].kind;
        Bytes::putText(data, 4 + 8 * i + 4, 4, versions[i].version);
    }
    return data;
}

std::vector<uint8_t> expanderChipRevision(uint32_t revision)
{
    std::vector<uint8_t> data(24, 0);
    data[12] = 0x11;
    Bytes::putBe(data, 20, revision, 4);
    return data;
}

std::vector<uint8_t> subcomponentArea(const SubcomponentRecords& r)
{
    std::vector<uint8_t> area;
    if (!r.boardSerial.empty()) {
        // The board item's data is 0x3D, the serial's length as one byte, a zero byte and then the
        // serial, written under tag 13.
        std::vector<uint8_t> board = {0x3D, static_cast<uint8_t>(r.boardSerial.size()), 0};
        append(board, std::vector<uint8_t>(r.boardSerial.begin(), r.boardSerial.end()));
        largeItem(area, 13, board);
    }
    textItem(area, 14, r.serial);
    textItem(area, 15, r.partNumber);
    textItem(area, 16, r.systemSku);
    textItem(area, 17, r.sparePartNumber);
    if (r.log) {
        // The log record is 32 bytes: service, post, runtime at 2 to 5, the failure code at 6 to
        // 11 and the NUL-padded description at 12 to 31, written under tag 4.
        std::vector<uint8_t> log(32, 0);
        log[0] = r.service;
        log[1] = r.post;
        Bytes::putLe(log, 2, r.runtime, 4);
        Bytes::putBytes(log, 6, std::vector<uint8_t>(r.failureCode.begin(), r.failureCode.end()));
        Bytes::putText(log, 12, 20, r.failureDescription, '\0');
        largeItem(area, 4, log);
    }
    area.push_back(0x78);                           // small item, tag 15: end of the list
    // Zero bytes after the end tag fill the area to its fixed 256 bytes.
    area.resize(256, 0);
    return area;
}

} // namespace Ses
} // namespace Emu
