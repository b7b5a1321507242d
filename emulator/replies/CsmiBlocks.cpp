/*
 * Builds CSMI control-node block bodies and SMP response frames as byte vectors. Block zeroes a
 * whole block and takes offsets counted from the start of the ioctl header, so positions match the
 * driver's layout. body() then drops the first HEADER bytes, so callers get only what follows the
 * header. The SMP frames are built whole: frame fills their four header bytes and the builders set
 * fields by absolute position.
 */
#include "emulator/replies/CsmiBlocks.h"

#include "emulator/replies/ByteFields.h"

#include <cstdlib>

namespace Emu {
namespace Csmi {

namespace {

// A block of `size` bytes laid out from the start of the header; handed back without it.
struct Block {
    explicit Block(size_t size) : bytes(size, 0) {}
    void le(size_t offset, uint64_t value, size_t width) { Bytes::putLe(bytes, offset, value, width); }
    // Text fields are padded with NUL bytes, not blanks, and text longer than the field is cut to
    // it.
    void text(size_t offset, size_t width, const std::string& value) { Bytes::putText(bytes, offset, width, value, '\0'); }
    void revision(size_t offset, const Revision& r)
    {
        le(offset, r.major, 2);
        le(offset + 2, r.minor, 2);
        le(offset + 4, r.build, 2);
        le(offset + 6, r.release, 2);
    }
    // The block must be at least HEADER bytes long; the smallest used here is 56.
    std::vector<uint8_t> body() const { return std::vector<uint8_t>(bytes.begin() + HEADER, bytes.end()); }
    std::vector<uint8_t> bytes;
};

} // namespace

Revision parseRevision(const std::string& text)
{
    uint16_t parts[4] = {0, 0, 0, 0};
    const char* at = text.c_str();
    // Parts may be separated by '.' or '-'. Any other character stops the scan from advancing, and
    // the remaining parts stay 0, so "20a" gives 20, 0, 0, 0. Each part keeps only its low 16
    // bits.
    for (unsigned i = 0; i < 4 && *at != '\0'; ++i) {
        char* end = nullptr;
        parts[i] = static_cast<uint16_t>(std::strtoul(at, &end, 10));
        at = *end == '.' || *end == '-' ? end + 1 : end;
    }
    return Revision{parts[0], parts[1], parts[2], parts[3]};
}

std::vector<uint8_t> driverInfo(const std::string& name, const std::string& description, const Revision& driver)
{
    Block b(196);
    b.text(20, 81, name);
    b.text(101, 81, description);
    b.revision(182, driver);
    b.le(190, 0, 2);                                // CSMI revision 0.89
    b.le(192, 89, 2);
    return b.body();
}

std::vector<uint8_t> controllerConfiguration(const Configuration& c)
{
    Block b(200);
    b.le(32, c.boardId, 4);
    b.le(36, c.slot, 2);
    b.bytes[38] = 5;                                // SAS controller class
    b.bytes[39] = 3;                                // PCI bus
    b.bytes[40] = c.bus;
    b.bytes[41] = c.device;
    b.bytes[42] = c.function;
    b.text(72, 81, c.serial);
    b.revision(154, c.firmware);
    b.revision(162, c.bios);
    return b.body();
}

std::vector<uint8_t> controllerStatus(uint32_t status)
{
    Block b(56);
    b.le(20, status, 4);
    return b.body();
}

std::vector<uint8_t> phyInfo(const std::vector<Phy>& phys, unsigned count)
{
    Block b(2072);
    // The count has a single byte, so it is capped at 255. Entities stop at 32 because 24 + 32 ×
    // 64 = 2072, the block's size.
    b.bytes[20] = static_cast<uint8_t>(count > 255 ? 255 : count);
    for (size_t i = 0; i < phys.size() && i < 32; ++i) {
        const Phy& p = phys[i];
        const size_t e = 24 + 64 * i;
        b.bytes[e] = END_DEVICE;
        b.bytes[e + 2] = PROTOCOL_SSP | PROTOCOL_STP | PROTOCOL_SMP; // as an initiator
        Bytes::putBe(b.bytes, e + 12, p.sasAddress, 8);
        b.bytes[e + 20] = p.identifier;
        b.bytes[e + 28] = p.port;
        // A link rate is reported only for a phy that has something attached; otherwise the byte
        // stays 0.
        b.bytes[e + 29] = p.attachedType != 0 ? p.linkRate : 0;
        b.bytes[e + 36] = p.attachedType;
        b.bytes[e + 39] = p.attachedProtocols;
        Bytes::putBe(b.bytes, e + 48, p.attachedSasAddress, 8);
        b.bytes[e + 56] = p.attachedPhy;
    }
    return b.body();
}

} // namespace Csmi

namespace Smp {

namespace {

// The size must be at least 8. The length byte excludes the 4 header and 4 CRC bytes: 32 bytes
// give 6 dwords, and 8 give 0.
std::vector<uint8_t> frame(uint8_t function, uint8_t result, size_t size)
{
    std::vector<uint8_t> f(size, 0);
    f[0] = 0x41;
    f[1] = function;
    f[2] = result;
    f[3] = static_cast<uint8_t>((size - 8) / 4);    // response length in dwords, without header and CRC
    return f;
}

} // namespace

std::vector<uint8_t> reportGeneral(uint8_t phys, uint16_t changeCount)
{
    std::vector<uint8_t> f = frame(0x00, 0x00, 32);
    Bytes::putBe(f, 4, changeCount, 2);
    f[9] = phys;
    return f;
}

std::vector<uint8_t> discover(const Discovered& d)
{
    std::vector<uint8_t> f = frame(0x10, 0x00, 64);
    f[9] = d.phy;
    // Only the low three bits of the type are kept, shifted into bits 6 to 4: type 2 gives 0x20.
    f[12] = static_cast<uint8_t>((d.attachedType & 0x07) << 4);
    // A phy with nothing attached reports 0x01 here instead of its configured link rate.
    f[13] = d.attachedType != 0 ? d.linkRate : 0x01;
    f[15] = d.attachedTargetProtocols & 0x0F;
    Bytes::putBe(f, 16, d.sasAddress, 8);
    Bytes::putBe(f, 24, d.attachedSasAddress, 8);
    f[32] = d.attachedPhy;
    f[43] = d.virtualPhy ? 0x80 : 0x00;
    return f;
}

std::vector<uint8_t> failure(uint8_t function, uint8_t result)
{
    return frame(function, result, 8);
}

} // namespace Smp
} // namespace Emu
