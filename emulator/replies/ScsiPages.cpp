/*
 * Builds the data-in payloads of an emulated SCSI target as plain byte vectors: standard INQUIRY
 * data, VPD pages, mode pages and the MODE SENSE(10) wrapper, READ CAPACITY replies, LOG SENSE
 * pages, a supported-operation-code reply and a LUN report. Page builders produce a body and pass
 * it to a header builder such as vpdPage or logPage, which writes the body's length into its
 * header and appends the body, so callers never compute lengths themselves. Mode pages come back
 * bare and are meant to be joined by modeSense10, which fills the overall header.
 */
#include "emulator/replies/ScsiPages.h"

#include "emulator/replies/ByteFields.h"

namespace Emu {
namespace Scsi {

namespace {

// Takes the header by value so it can append the body and hand the result back without touching
// the caller's vector.
std::vector<uint8_t> withHeader(std::vector<uint8_t> header, const std::vector<uint8_t>& body)
{
    header.insert(header.end(), body.begin(), body.end());
    return header;
}

// A fixed-width field padded with blanks, as SCSI ASCII fields are; text longer than the width is
// handled by putText.
std::vector<uint8_t> text(const std::string& value, size_t width)
{
    std::vector<uint8_t> bytes(width, 0);
    Bytes::putText(bytes, 0, width, value, ' ');
    return bytes;
}

} // namespace

std::vector<uint8_t> standardInquiry(const Identity& identity, size_t length)
{
    // Never shorter than the 36 bytes the standard fields need; a request of 20 still yields 36
    // bytes.
    std::vector<uint8_t> data(length < 36 ? 36 : length, 0);
    data[0] = identity.type & 0x1F;
    data[1] = identity.removable ? 0x80 : 0x00;
    data[2] = 0x06;                                 // the fourth primary command set
    data[3] = 0x12;                                 // hierarchical LUNs, response format 2
    // The additional length counts bytes after byte 4 and must fit a byte: 96 bytes gives 91, 36
    // gives 31, and anything beyond 260 bytes is reported as 255.
    data[4] = static_cast<uint8_t>(data.size() - 5 > 255 ? 255 : data.size() - 5);
    data[5] = identity.type == ARRAY_CONTROLLER ? 0x80 : 0x00; // storage array controller component
    data[6] = identity.enclosureServices ? 0x40 : 0x00;
    data[7] = 0x02;                                 // command queuing
    Bytes::putText(data, 8, 8, identity.vendor);
    Bytes::putText(data, 16, 16, identity.product);
    Bytes::putText(data, 32, 4, identity.revision);
    // Bytes 36 to 55 stay zero unless a vendor-specific string is given.
    if (!identity.vendorSpecific.empty())
        Bytes::putText(data, 36, 20, identity.vendorSpecific);
    return data;
}

std::vector<uint8_t> vpdPage(uint8_t type, uint8_t page, const std::vector<uint8_t>& body)
{
    std::vector<uint8_t> header(4, 0);
    header[0] = type & 0x1F;
    header[1] = page;
    // The two-byte page length counts only the body, not the 4-byte header.
    Bytes::putBe(header, 2, body.size(), 2);
    return withHeader(header, body);
}

std::vector<uint8_t> supportedVpdPages(uint8_t type, const std::vector<uint8_t>& pages)
{
    return vpdPage(type, 0x00, pages);
}

std::vector<uint8_t> unitSerialNumberPage(uint8_t type, const std::string& serial)
{
    // The serial goes in as raw characters with no padding, so the page length equals the string
    // length.
    return vpdPage(type, 0x80, std::vector<uint8_t>(serial.begin(), serial.end()));
}

Designator naaDesignator(uint64_t name, uint8_t association)
{
    Designator d;
    d.association = association;
    // The 64-bit name is written most significant byte first into an 8-byte value.
    d.value.assign(8, 0);
    Bytes::putBe(d.value, 0, name, 8);
    return d;
}

Designator naa16Designator(const std::vector<uint8_t>& identifier)
{
    Designator d;
    d.value = identifier;
    // Shorter identifiers are zero-padded and longer ones truncated to exactly 16 bytes.
    d.value.resize(16, 0);
    return d;
}

Designator vendorDesignator(const std::vector<uint8_t>& value)
{
    Designator d;
    d.type = 0;
    d.value = value;
    return d;
}

Designator t10Designator(const std::string& vendor, const std::string& identifier)
{
    Designator d;
    d.codeSet = 2;
    d.type = 1;
    // The vendor is blank-padded to 8 bytes and the identifier follows unpadded, so the value is 8
    // plus the identifier's length.
    d.value = text(vendor, 8);
    d.value.insert(d.value.end(), identifier.begin(), identifier.end());
    return d;
}

std::vector<uint8_t> deviceIdentificationPage(uint8_t type, const std::vector<Designator>& designators)
{
    std::vector<uint8_t> body;
    for (const Designator& d : designators) {
        // Each descriptor gets a 4-byte header: protocol and code set, then PIV, association and
        // type, a reserved byte and the value length. With protocol 6, code set 1, association 1
        // and type 3 the first two bytes are 0x61 and 0x93.
        body.push_back(static_cast<uint8_t>((d.protocol << 4) | (d.codeSet & 0x0F)));
        body.push_back(static_cast<uint8_t>((d.protocol != 0 ? 0x80 : 0) | ((d.association & 3) << 4) | (d.type & 0x0F)));
        body.push_back(0);
        // The length is cast to one byte, so the value must stay under 256 bytes.
        body.push_back(static_cast<uint8_t>(d.value.size()));
        body.insert(body.end(), d.value.begin(), d.value.end());
    }
    return vpdPage(type, 0x83, body);
}

std::vector<uint8_t> extendedInquiryPage(uint8_t type, uint8_t downloadBits)
{
    std::vector<uint8_t> body(0x3C, 0);
    body[1] = 0x07;                                 // head of queue, ordered and simple task attributes
    // Body offsets are page offsets minus the 4-byte header, so body byte 8 is page byte 12.
    body[8] = downloadBits;                         // page byte 12
    return vpdPage(type, 0x86, body);
}

std::vector<uint8_t> ataInformationPage(const std::string& satVendor, const std::string& satProduct,
                                        const std::string& satRevision, const std::vector<uint8_t>& identify)
{
    // A body of 0x238 bytes makes a 572-byte page with the header.
    std::vector<uint8_t> body(0x238, 0);
    Bytes::putText(body, 4, 8, satVendor);          // page bytes 8-15
    Bytes::putText(body, 12, 16, satProduct);       // 16-31
    Bytes::putText(body, 28, 4, satRevision);       // 32-35
    body[32] = 0x34;                                // the device's signature: a register FIS
    body[52] = 0xEC;                                // page byte 56: the IDENTIFY command that filled it
    // At most the first 512 bytes of the IDENTIFY data are copied, to page bytes 60 onward;
    // shorter data leaves the rest zero.
    Bytes::putBytes(body, 56, std::vector<uint8_t>(identify.begin(), identify.begin() + (identify.size() < 512 ? identify.size() : 512)));
    return vpdPage(DISK, 0x89, body);
}

std::vector<uint8_t> blockCharacteristicsPage(uint16_t rotationRate, uint8_t formFactor)
{
    std::vector<uint8_t> body(0x3C, 0);
    Bytes::putBe(body, 0, rotationRate, 2);         // page bytes 4-5
    body[3] = formFactor & 0x0F;                    // page byte 7
    return vpdPage(DISK, 0xB1, body);
}

std::vector<uint8_t> sanitizePage(const SanitizeSupport& support)
{
    // Unlike the VPD builders, this page is built whole with its own header bytes instead of going
    // through vpdPage.
    std::vector<uint8_t> page(60, 0);
    page[1] = 0xD0;
    page[3] = 0x38;
    Bytes::putBe(page, 28, support.overwriteMinutes, 2);
    Bytes::putBe(page, 30, support.blockEraseMinutes, 2);
    Bytes::putBe(page, 32, support.cryptoScrambleMinutes, 2);
    page[42] = static_cast<uint8_t>((support.overwrite ? 0x02 : 0) | (support.blockErase ? 0x04 : 0) |
                                    (support.cryptoScramble ? 0x08 : 0));
    // The one unrestricted flag is copied to all three method bytes.
    page[46] = page[47] = page[48] = support.unrestricted ? 0x01 : 0x00;
    return page;
}

std::vector<uint8_t> modeSense10(const std::vector<std::vector<uint8_t>>& pages, const BlockDescriptor* descriptor)
{
    std::vector<uint8_t> data(8, 0);
    if (descriptor != nullptr) {
        std::vector<uint8_t> block(8, 0);
        // A block count past 32 bits is reported as 0xFFFFFFFF; the block size fills bytes 5 to 7
        // of the descriptor.
        Bytes::putBe(block, 0, descriptor->blocks > 0xFFFFFFFFull ? 0xFFFFFFFFull : descriptor->blocks, 4);
        Bytes::putBe(block, 5, descriptor->blockSize, 3);
        data.insert(data.end(), block.begin(), block.end());
        // The block descriptor length is set only when a descriptor is present; otherwise it stays
        // zero and pages follow the header at byte 8.
        Bytes::putBe(data, 6, 8, 2);
    }
    for (const auto& page : pages)
        data.insert(data.end(), page.begin(), page.end());
    // The mode data length excludes its own two bytes: a descriptor plus a 20-byte caching page
    // makes 36 bytes and a length of 34.
    Bytes::putBe(data, 0, data.size() - 2, 2);
    return data;
}

std::vector<uint8_t> formatDevicePage(uint16_t sectorsPerTrack, uint16_t bytesPerSector)
{
    std::vector<uint8_t> page(24, 0);
    page[0] = 0x03;
    page[1] = 0x16;
    Bytes::putBe(page, 10, sectorsPerTrack, 2);
    Bytes::putBe(page, 12, bytesPerSector, 2);
    page[20] = 0x40;                                // hard sectoring
    return page;
}

std::vector<uint8_t> rigidGeometryPage(uint32_t cylinders, uint8_t heads, uint16_t rotationRate)
{
    std::vector<uint8_t> page(24, 0);
    page[0] = 0x04;
    page[1] = 0x16;
    Bytes::putBe(page, 2, cylinders, 3);
    page[5] = heads;
    Bytes::putBe(page, 20, rotationRate, 2);
    return page;
}

std::vector<uint8_t> cachingPage(bool writeCache, bool readCache)
{
    std::vector<uint8_t> page(20, 0);
    page[0] = 0x08;
    page[1] = 0x12;
    // Bit 0 is a disable flag, so it is set when the read cache is off.
    page[2] = static_cast<uint8_t>((writeCache ? 0x04 : 0) | (readCache ? 0 : 0x01));
    return page;
}

std::vector<uint8_t> controlPage()
{
    std::vector<uint8_t> page(12, 0);
    page[0] = 0x0A;
    page[1] = 0x0A;
    return page;
}

std::vector<uint8_t> readCapacity10(uint64_t blocks, uint32_t blockSize)
{
    std::vector<uint8_t> data(8, 0);
    // The reply holds the last block address, not the count; zero blocks also reports 0.
    const uint64_t last = blocks == 0 ? 0 : blocks - 1;
    // Anything past 0xFFFFFFFE is reported as 0xFFFFFFFF, the value that tells a host to use READ
    // CAPACITY(16).
    Bytes::putBe(data, 0, last > 0xFFFFFFFEull ? 0xFFFFFFFFull : last, 4);
    Bytes::putBe(data, 4, blockSize, 4);
    return data;
}

std::vector<uint8_t> readCapacity16(uint64_t blocks, uint32_t blockSize, uint32_t physicalBlockSize)
{
    std::vector<uint8_t> data(32, 0);
    Bytes::putBe(data, 0, blocks == 0 ? 0 : blocks - 1, 8);
    Bytes::putBe(data, 8, blockSize, 4);
    unsigned exponent = 0;
    // Finds how many logical blocks make a physical block as a power of two: 512 and 4096 give 3.
    // A zero block size leaves the exponent 0 and the cap at 15 ends the loop.
    while (blockSize != 0 && physicalBlockSize > blockSize << exponent && exponent < 15)
        ++exponent;
    data[13] = static_cast<uint8_t>(exponent);
    return data;
}

std::vector<uint8_t> logPage(uint8_t page, const std::vector<LogParameter>& parameters)
{
    std::vector<uint8_t> body;
    for (const LogParameter& p : parameters) {
        // Each parameter gets a 4-byte header: code most significant byte first, control byte,
        // then the value length cast to one byte.
        body.push_back(static_cast<uint8_t>(p.code >> 8));
        body.push_back(static_cast<uint8_t>(p.code));
        body.push_back(p.control);
        body.push_back(static_cast<uint8_t>(p.value.size()));
        body.insert(body.end(), p.value.begin(), p.value.end());
    }
    std::vector<uint8_t> header(4, 0);
    // Only the low 6 bits of the page code are kept; the page length counts the parameters only.
    header[0] = page & 0x3F;
    Bytes::putBe(header, 2, body.size(), 2);
    return withHeader(header, body);
}

std::vector<uint8_t> supportedLogPages(const std::vector<uint8_t>& pages)
{
    std::vector<uint8_t> header(4, 0);
    Bytes::putBe(header, 2, pages.size(), 2);
    return withHeader(header, pages);
}

std::vector<uint8_t> temperatureLogPage(uint8_t celsius, uint8_t reference)
{
    // Parameter 0 carries the current temperature and parameter 1 the reference, each as a zero
    // byte followed by the value in degrees Celsius.
    return logPage(0x0D, {{0x0000, {0x00, celsius}}, {0x0001, {0x00, reference}}});
}

std::vector<LogParameter> informationalExceptions(uint8_t asc, uint8_t ascq, uint8_t celsius, uint32_t powerCycles)
{
    std::vector<uint8_t> cycles(4, 0);
    Bytes::putBe(cycles, 0, powerCycles, 4);
    return {{0x0000, {asc, ascq, celsius, 0x41}}, {0x0004, cycles}};
}

std::vector<uint8_t> informationalExceptionsLogPage(uint8_t asc, uint8_t ascq, uint8_t celsius)
{
    // Only parameter 0 goes into this page; the power-cycle argument is passed as 0 and its
    // parameter is dropped.
    return logPage(0x2F, {informationalExceptions(asc, ascq, celsius, 0).front()});
}

std::vector<uint8_t> workloadRecord(uint16_t powerOnHours, uint16_t usedHundredths, bool full, size_t size,
                                    uint64_t blocksRead, uint64_t blocksWritten)
{
    // At least 52 bytes, the end of the last field written at 44 to 51.
    std::vector<uint8_t> record(size < 52 ? 52 : size, 0);
    record[0] = 0x36;
    // The record's length field counts the bytes after its 4-byte header.
    Bytes::putBe(record, 2, record.size() - 4, 2);
    Bytes::putBe(record, 18, powerOnHours, 2);
    Bytes::putBe(record, 26, usedHundredths, 2);
    Bytes::putBe(record, 28, full ? 0xFFFF : 0, 2);
    Bytes::putBe(record, 36, blocksRead, 8);
    Bytes::putBe(record, 44, blocksWritten, 8);
    return record;
}

std::vector<uint8_t> supportedOperationCode(bool supported, const std::vector<uint8_t>& usage)
{
    std::vector<uint8_t> data(4, 0);
    data[1] = supported ? 0x03 : 0x01;
    // An unsupported command gets only the 4-byte header, with no usage data and a zero length.
    if (!supported)
        return data;
    Bytes::putBe(data, 2, usage.size(), 2);
    return withHeader(data, usage);
}

std::vector<uint8_t> lunReport(const std::vector<LunEntry>& entries)
{
    std::vector<uint8_t> data(8, 0);
    // The list length counts entry bytes only, 24 per entry, not the 8-byte header.
    Bytes::putBe(data, 0, 24 * entries.size(), 4);
    for (const LunEntry& e : entries) {
        std::vector<uint8_t> entry(24, 0);
        // Each LUN is cut to 8 bytes and the rest to 16; shorter inputs leave the remaining entry
        // bytes zero.
        Bytes::putBytes(entry, 0, std::vector<uint8_t>(e.lun.begin(), e.lun.begin() + (e.lun.size() < 8 ? e.lun.size() : 8)));
        Bytes::putBytes(entry, 8, std::vector<uint8_t>(e.rest.begin(), e.rest.begin() + (e.rest.size() < 16 ? e.rest.size() : 16)));
        data.insert(data.end(), entry.begin(), entry.end());
    }
    return data;
}

} // namespace Scsi
} // namespace Emu
