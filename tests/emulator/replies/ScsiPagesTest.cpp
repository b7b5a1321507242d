/*
 * Tests the SCSI page, sense and ATA identify builders at the byte positions the program's readers
 * use. The first test collects many built replies into one table of offsets and expected bytes.
 * The others check designator and log headers, the fixed, descriptor and ATA sense forms, and an
 * identify block's byte swapping, size words and checksum.
 */
#include "emulator/replies/AtaIdentify.h"
#include "emulator/replies/ScsiPages.h"
#include "emulator/replies/Sense.h"

#include "ReplyBytes.h"

#include <gtest/gtest.h>

namespace {

using namespace Emu;
using ReplyBytes::slice;

// Byte positions the program's readers use on these pages.
TEST(ScsiPages, LayoutsPutTheirFieldsWhereReadersLookForThem)
{
    Scsi::Identity id;
    id.type = Scsi::ENCLOSURE;
    id.vendor = "QVENCL";
    id.product = "QVE-12";
    id.revision = "0102";
    id.enclosureServices = true;
    // Built for 96 bytes, so the additional length at byte 4 is 96 - 5 = 91.
    const std::vector<uint8_t> inquiry = Scsi::standardInquiry(id, 96);
    // Each page is 24 bytes, as the format page's length byte 0x16 = 22 plus its 2 header bytes
    // shows. The reply is therefore 8 + 24 + 24 = 56 bytes, and the mode data length, which leaves
    // out its own 2 bytes, is 54.
    const std::vector<uint8_t> modes =
        Scsi::modeSense10({Scsi::formatDevicePage(63, 4096), Scsi::rigidGeometryPage(0x012345, 16, 7200)}, nullptr);
    // 0x100000000 blocks end at last block 0xFFFFFFFF. 4096 / 512 = 8 = 2^3, so the exponent byte
    // is 3.
    const std::vector<uint8_t> capacity = Scsi::readCapacity16(0x100000000ull, 512, 4096);
    const std::vector<uint8_t> serial = Scsi::unitSerialNumberPage(Scsi::DISK, "SN01");
    Scsi::SanitizeSupport sanitize;
    sanitize.overwriteMinutes = 0x0102;
    sanitize.cryptoScrambleMinutes = 3;
    sanitize.overwrite = sanitize.cryptoScramble = sanitize.unrestricted = true;
    const std::vector<uint8_t> vendorSanitize = Scsi::sanitizePage(sanitize);
    const std::vector<uint8_t> workload = Scsi::workloadRecord(0x1234, 10000, true, 260);
    // The second LUN sits at 32, so entries are 24 bytes apart, and two of them make the list
    // length 48.
    const std::vector<uint8_t> luns = Scsi::lunReport({{{1, 2, 3, 4, 5, 6, 7, 8}, {9}}, {{0, 0, 0, 0, 0, 0, 5, 1}, {}}});
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        size_t offset;
        std::vector<uint8_t> expected;
    } cases[] = {
        {"inquiry type", inquiry, 0, {0x0D}},
        {"inquiry additional length", inquiry, 4, {91}},
        {"inquiry enclosure services bit", inquiry, 6, {0x40}},
        {"inquiry vendor", inquiry, 8, {'Q', 'V', 'E', 'N', 'C', 'L', ' ', ' '}},
        {"inquiry revision", inquiry, 32, {'0', '1', '0', '2'}},
        {"serial page header and length", serial, 0, {0x00, 0x80, 0x00, 0x04, 'S', 'N', '0', '1'}},
        // Mode data after an 8-byte header without block descriptors: the format page's sectors
        // and bytes per sector at reply bytes 18-21, the geometry page's cylinders and heads at 34-37.
        {"mode data length", modes, 0, {0x00, 54}},
        {"format page code", modes, 8, {0x03, 0x16}},
        {"sectors and bytes per sector", modes, 18, {0x00, 63, 0x10, 0x00}},
        {"cylinders and heads", modes, 34, {0x01, 0x23, 0x45, 16}},
        {"capacity last block", capacity, 0, {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"capacity block size and exponent", capacity, 8, {0, 0, 2, 0, 0, 3}},
        {"sanitize page code and length", vendorSanitize, 0, {0x00, 0xD0, 0x00, 0x38}},
        {"sanitize time estimates", vendorSanitize, 28, {0x01, 0x02, 0x00, 0x00, 0x00, 0x03}},
        {"sanitize methods", vendorSanitize, 42, {0x0A}},
        {"sanitize unrestricted exits", vendorSanitize, 46, {1, 1, 1}},
        {"workload hours", workload, 18, {0x12, 0x34}},
        {"workload endurance used and full marker", workload, 26, {0x27, 0x10, 0xFF, 0xFF}},
        {"LUN list length", luns, 0, {0, 0, 0, 48}},
        {"first LUN and its byte 8", luns, 8, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"second LUN", luns, 32, {0, 0, 0, 0, 0, 0, 5, 1}},
    };
    // Only the expected run is compared, and an offset past the end gives an empty slice, which
    // fails the case.
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, slice(c.bytes, c.offset, c.expected.size())) << c.what;
}

TEST(ScsiPages, DesignatorsAndLogParametersCarryTheirHeaders)
{
    Scsi::Designator port = Scsi::naaDesignator(0x3A5E000000000011ull, 1);
    port.protocol = 6;
    const std::vector<uint8_t> page =
        Scsi::deviceIdentificationPage(Scsi::DISK, {port, Scsi::vendorDesignator(std::vector<uint8_t>(20, 7))});
    // The page length of 36 is the NAA designator, 4 + 8 bytes, plus the vendor one, 4 + 20 bytes.
    EXPECT_EQ(std::vector<uint8_t>({0x00, 0x83, 0x00, 36}), slice(page, 0, 4));
    // Protocol 6 fills the upper half of byte 4 beside code set 1, giving 0x61.
    EXPECT_EQ(std::vector<uint8_t>({0x61, 0x93, 0x00, 0x08, 0x3A, 0x5E}), slice(page, 4, 6));
    // The vendor designator follows at 4 + 12 = 16 with length 20, then its bytes.
    EXPECT_EQ(std::vector<uint8_t>({0x01, 0x00, 0x00, 20, 7}), slice(page, 16, 5));
    const std::vector<uint8_t> log = Scsi::informationalExceptionsLogPage(0x5D, 0x10, 40);
    // Page length 8 holds one parameter 0 of 4 bytes carrying the two codes and the 40.
    EXPECT_EQ(std::vector<uint8_t>({0x2F, 0x00, 0x00, 0x08, 0x00, 0x00, 0x03, 0x04, 0x5D, 0x10, 40}), slice(log, 0, 11));
}

TEST(Sense, FixedDescriptorAndAtaFormsPlaceKeyCodesAndRegisters)
{
    const std::vector<uint8_t> fixed = Sense::fixedWithProgress(0x02, 0x04, 0x1B, 0x8000);
    EXPECT_EQ(std::vector<uint8_t>({0x70, 0x00, 0x02}), slice(fixed, 0, 3));
    // The progress 0x8000 follows a 0x80 valid bit, most significant byte first.
    EXPECT_EQ(std::vector<uint8_t>({0x04, 0x1B, 0x00, 0x80, 0x80, 0x00}), slice(fixed, 12, 6));
    Sense::AtaRegisters r;
    r.error = 0x04;
    r.status = 0x51;
    r.device = 0x40;
    r.count = 0x0102;
    r.lba = 0x0A0B0C0D0E0Full;
    const std::vector<uint8_t> descriptor = Sense::ataDescriptorSense(r);
    EXPECT_EQ(std::vector<uint8_t>({0x72, 0x0B, 0x00, 0x1D}), slice(descriptor, 0, 4));
    // One descriptor at byte 8: type 0x09, length 0x0C, and 0x01 in its first data byte.
    EXPECT_EQ(std::vector<uint8_t>({0x09, 0x0C, 0x01}), slice(descriptor, 8, 3));
    // ERROR, COUNT 15:8, 7:0, LBA 31:24, 7:0, 39:32, 15:8, 47:40, 23:16, DEVICE, STATUS.
    EXPECT_EQ(std::vector<uint8_t>({0x04, 0x01, 0x02, 0x0C, 0x0F, 0x0B, 0x0E, 0x0A, 0x0D, 0x40, 0x51}),
              slice(descriptor, 11, 11));
    const std::vector<uint8_t> fixedAta = Sense::ataFixedSense(r);
    // Fixed form: key 0x0B, then error, status, device and the low count byte, then additional
    // length 10. The three lowest LBA bytes follow at 9 to 11.
    EXPECT_EQ(std::vector<uint8_t>({0x70, 0x00, 0x0B, 0x04, 0x51, 0x40, 0x02, 10}), slice(fixedAta, 0, 8));
    EXPECT_EQ(std::vector<uint8_t>({0x0F, 0x0E, 0x0D}), slice(fixedAta, 9, 3));
}

TEST(AtaIdentify, StringsAreSwappedAndSizesAndNamesSitInTheirWords)
{
    Ata::Identity id;
    id.serial = "SERIAL01";
    id.model = "QVSSD";
    id.sectors = 0x123456789ull;
    id.physicalSectorSize = 4096;
    id.rotationRate = 1;
    id.worldWideName = 0x3A5E000000000042ull;
    const std::vector<uint8_t> raw = Ata::identifyDevice(id);
    const std::vector<uint8_t> readable = Ata::identifyDevice(id, true);
    // Each 16-bit word of an identify string holds its two characters swapped, so "SERI" reads
    // "ESIR" at byte 20, while the readable form keeps them in order.
    EXPECT_EQ(std::vector<uint8_t>({'E', 'S', 'I', 'R'}), slice(raw, 20, 4));
    EXPECT_EQ(std::vector<uint8_t>({'S', 'E', 'R', 'I'}), slice(readable, 20, 4));
    EXPECT_EQ(std::vector<uint8_t>({'V', 'Q', 'S', 'S'}), slice(raw, 54, 4));
    // The sector count fills 48 bits from byte 200, least significant byte first.
    EXPECT_EQ(std::vector<uint8_t>({0x89, 0x67, 0x45, 0x23, 0x01, 0x00}), slice(raw, 200, 6));
    EXPECT_EQ(std::vector<uint8_t>({0x03, 0x60}), slice(raw, 212, 2));       // word 106: 8 logical a physical
    EXPECT_EQ(std::vector<uint8_t>({0x5E, 0x3A, 0x00, 0x00}), slice(raw, 216, 4)); // word 108, high byte second
    EXPECT_EQ(std::vector<uint8_t>({0x01, 0x00}), slice(raw, 434, 2));       // word 217: not rotating
    // Byte 510 is 0xA5, and all 512 bytes must add to 0 modulo 256; the uint8_t cast wraps the sum
    // at each step.
    uint8_t sum = 0;
    for (uint8_t b : raw)
        sum = static_cast<uint8_t>(sum + b);
    EXPECT_EQ(0xA5, raw[510]);
    EXPECT_EQ(0, sum);
}

} // namespace
