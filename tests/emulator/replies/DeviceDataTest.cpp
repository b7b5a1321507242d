/*
 * Tests the byte builders for CSMI information blocks, SMP frames, NVMe identify and health data,
 * SCSI enclosure pages and a drive's reserved-information area image. Each test fills a plain
 * description struct, builds the bytes and checks fields at the offsets the program's readers use,
 * with ReplyBytes reading runs and big-endian numbers. The enclosure test walks its pages with
 * overallTexts, and the reserved-area test checks the stored sum against zlib's crc32.
 */
#include "emulator/replies/CsmiBlocks.h"
#include "emulator/replies/EnclosurePages.h"
#include "emulator/replies/NvmeData.h"
#include "emulator/replies/RisImage.h"

#include "ReplyBytes.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace {

using namespace Emu;
using ReplyBytes::slice;

// CSMI blocks come back without their 20-byte header: a field at block offset x is at x - 20.
TEST(CsmiBlocks, InformationBlocksHoldTheirFieldsAtTheDriverInterfacesOffsets)
{
    Csmi::Configuration c;
    c.slot = 4;
    c.bus = 0x0A;
    c.device = 0x02;
    c.function = 1;
    c.serial = "QVH01";
    c.firmware = Csmi::parseRevision("2.15.0.1");
    const std::vector<uint8_t> config = Csmi::controllerConfiguration(c);
    ASSERT_EQ(180u, config.size());
    EXPECT_EQ(std::vector<uint8_t>({4, 0}), slice(config, 36 - 20, 2));
    EXPECT_EQ(std::vector<uint8_t>({0x0A, 0x02, 0x01}), slice(config, 40 - 20, 3));
    // The serial is followed by a zero byte.
    EXPECT_EQ(std::vector<uint8_t>({'Q', 'V', 'H', '0', '1', 0}), slice(config, 72 - 20, 6));
    EXPECT_EQ(std::vector<uint8_t>({2, 0, 15, 0, 0, 0, 1, 0}), slice(config, 154 - 20, 8));
    EXPECT_EQ(std::vector<uint8_t>({20, 0, 100, 0}),
              slice(Csmi::driverInfo("d", "x", Csmi::parseRevision("20.100.0.0")), 182 - 20, 4));

    Csmi::Phy phy;
    phy.identifier = 2;
    phy.port = 0;
    phy.sasAddress = 0x3A5E0000000000A0ull;
    phy.attachedType = Csmi::EDGE_EXPANDER;
    phy.attachedProtocols = Csmi::PROTOCOL_SMP;
    phy.attachedSasAddress = 0x3A5E0000000000B0ull;
    // Two phys are passed with a count of 2, and phys[0] holds that count.
    const std::vector<uint8_t> phys = Csmi::phyInfo({Csmi::Phy(), phy}, 2);
    // The second phy's entry: block offset 24 plus one 64-byte step, less the 20-byte header.
    const size_t entity = 24 + 64 - 20;
    EXPECT_EQ(2, phys[0]);
    EXPECT_EQ(0xA0, phys[entity + 19]);            // own SAS address at +12, most significant first
    EXPECT_EQ(2, phys[entity + 20]);
    EXPECT_EQ(0x20, phys[entity + 36]);
    EXPECT_EQ(0x02, phys[entity + 39]);
    // The attached SAS address at +48 is also most significant byte first.
    EXPECT_EQ(std::vector<uint8_t>({0x3A, 0x5E, 0, 0, 0, 0, 0, 0xB0}), slice(phys, entity + 48, 8));
}

TEST(SmpFrames, ReportGeneralAndDiscoverCarryWhatTheExpanderWalkReads)
{
    // reportGeneral's first argument comes back at frame byte 9.
    EXPECT_EQ(36, Smp::reportGeneral(36, 1)[9]);
    Smp::Discovered d;
    d.phy = 7;
    d.sasAddress = 0x3A5E0000000000C0ull;
    d.attachedType = 1;
    d.attachedTargetProtocols = 0x01;
    d.attachedSasAddress = 0x3A5E0000000000D1ull;
    d.virtualPhy = true;
    const std::vector<uint8_t> f = Smp::discover(d);
    EXPECT_EQ(std::vector<uint8_t>({0x41, 0x10, 0x00}), slice(f, 0, 3));
    // After the three leading bytes come the phy number at byte 9 and attached type 1 as 0x10 in
    // byte 12. The own and attached SAS addresses end at bytes 23 and 31, and the virtual phy
    // shows as 0x80 in byte 43.
    EXPECT_EQ(7, f[9]);
    EXPECT_EQ(0x10, f[12]);
    EXPECT_EQ(0x01, f[15]);
    EXPECT_EQ(0xC0, f[23]);
    EXPECT_EQ(0xD1, f[31]);
    EXPECT_EQ(0x80, f[43]);
    // failure puts its second argument at frame byte 2.
    EXPECT_EQ(0x10, Smp::failure(0x10, 0x10)[2]);
}

TEST(NvmeData, IdentityAndHealthSitAtTheirOffsets)
{
    Nvme::ControllerIdentity id;
    id.serial = "QVN01";
    id.model = "QVN-1000";
    id.firmware = "N1.0";
    const std::vector<uint8_t> c = Nvme::identifyController(id);
    // Texts are padded with spaces: the serial from byte 4, the model from 24 and the firmware
    // from 64.
    EXPECT_EQ(std::vector<uint8_t>({'Q', 'V', 'N', '0', '1', ' '}), slice(c, 4, 6));
    EXPECT_EQ(std::vector<uint8_t>({'Q', 'V', 'N', '-'}), slice(c, 24, 4));
    EXPECT_EQ(std::vector<uint8_t>({'N', '1', '.', '0', ' '}), slice(c, 64, 5));
    Nvme::Health h;
    h.criticalWarning = 0x02;
    h.temperatureK = 0x0136;
    h.usedPct = 7;
    h.powerOnHours = 0x010203;
    const std::vector<uint8_t> log = Nvme::healthLog(h);
    // The critical warning is byte 0, then the temperature as a little-endian 16-bit value in
    // bytes 1 and 2. Power-on hours are little-endian from byte 128.
    EXPECT_EQ(std::vector<uint8_t>({0x02, 0x36, 0x01}), slice(log, 0, 3));
    EXPECT_EQ(7, log[5]);
    EXPECT_EQ(std::vector<uint8_t>({0x03, 0x02, 0x01, 0x00}), slice(log, 128, 4));
}

// Walks an element descriptor page as the version reader does: offsets from page byte 8, each
// type's overall descriptor then its elements, a descriptor's length in its byte 3.
std::vector<std::string> overallTexts(const std::vector<uint8_t>& config, const std::vector<uint8_t>& page)
{
    std::vector<std::string> texts;
    // Config byte 11 is the length of the enclosure descriptor, and byte 10 is the number of
    // 4-byte type headers. Those headers follow the 12 leading bytes and that descriptor, so with
    // the 36 the test expects they start at 48.
    const size_t headers = 12 + config[11];
    size_t at = 8;
    for (size_t k = 0; k < config[10]; ++k) {
        // Byte 3 of each descriptor holds the length of its text.
        const size_t overall = page[at + 3];
        texts.emplace_back(page.begin() + at + 4, page.begin() + at + 4 + overall);
        at += 4 + overall;
        const size_t elements = config[headers + 4 * k + 1];
        // Every element of a type is taken to have its first element's length, and a type with no
        // elements reads nothing.
        const size_t each = elements != 0 ? page[at + 3] : 0;
        at += elements * (4 + each);
    }
    return texts;
}

TEST(EnclosurePages, ConfigurationAndDescriptorPagesWalkAsTheVersionReaderWalksThem)
{
    const std::vector<Ses::ElementType> types = {
        {Ses::ARRAY_DEVICE_SLOT, "Bays", "Bays", {"Bay 01", "Bay 02", "Bay 3"}},
        {Ses::POWER_SUPPLY, "PS", "0102 supplies", {"0100", "0101"}},
    };
    // The 5 passed to both pages is the generation, found at config bytes 4 to 7.
    const std::vector<uint8_t> config = Ses::configurationPage({0x3A5E000000000001ull, "QVENCL", "QVE-12", "0203"}, types, 5);
    EXPECT_EQ(0x01, config[0]);
    EXPECT_EQ(config.size() - 4, ReplyBytes::big(config, 2, 2));
    EXPECT_EQ(5u, ReplyBytes::big(config, 4, 4));
    EXPECT_EQ(36, config[11]);
    EXPECT_EQ(2, config[10]);
    EXPECT_EQ(std::vector<uint8_t>({'0', '2', '0', '3'}), slice(config, 44, 4));
    // Each type header is the type, its element count, 0, and the length of its text: 4 for
    // "Bays", 2 for "PS".
    EXPECT_EQ(std::vector<uint8_t>({Ses::ARRAY_DEVICE_SLOT, 3, 0, 4, Ses::POWER_SUPPLY, 2, 0, 2}), slice(config, 48, 8));
    const std::vector<uint8_t> page = Ses::elementDescriptorPage(types, 5);
    // The walk reaches "0102 supplies" only if each bay descriptor has the first one's length,
    // though "Bay 3" is shorter than "Bay 01".
    EXPECT_EQ(std::vector<std::string>({"Bays", "0102 supplies"}), overallTexts(config, page));

    const std::vector<uint8_t> versions = Ses::subcomponentVersions({{0, "0100"}, {6, "v1.2"}});
    EXPECT_EQ(16u, ReplyBytes::big(versions, 2, 2));
    EXPECT_EQ(std::vector<uint8_t>({0x10, 0, 6, 0, 'v', '1', '.', '2'}), slice(versions, 12, 8));
    const std::vector<uint8_t> chip = Ses::expanderChipRevision(1);
    EXPECT_EQ(0x11, chip[12]);
    // The revision passed, 1, comes back as a big-endian 32-bit value at byte 20.
    EXPECT_EQ(1u, ReplyBytes::big(chip, 20, 4));
}

TEST(EnclosurePages, SubcomponentRecordsAreItemsEndedByTheEndTag)
{
    Ses::SubcomponentRecords r;
    r.boardSerial = "B1";
    r.partNumber = "P-1";
    r.log = true;
    r.runtime = 1;
    const std::vector<uint8_t> area = Ses::subcomponentArea(r);
    ASSERT_EQ(256u, area.size());
    // Board record (tag 13): one sub-record of type 0x3D holding the board serial number.
    EXPECT_EQ(std::vector<uint8_t>({0x8D, 5, 0, 0x3D, 2, 0, 'B', '1'}), slice(area, 0, 8));
    // The next record starts at 8: a tag byte, length 3, a zero, then "P-1".
    EXPECT_EQ(std::vector<uint8_t>({0x8F, 3, 0, 'P', '-', '1'}), slice(area, 8, 6));
    // A record with a 32-byte body follows at 14, and runtime 1 appears in its first bytes.
    EXPECT_EQ(std::vector<uint8_t>({0x84, 32, 0, 0, 0, 1, 0, 0, 0}), slice(area, 14, 9));
    // The end tag follows the last record: 14 + 3 header bytes + 32 body bytes = 49.
    EXPECT_EQ(0x78, area[14 + 3 + 32]);
}

// The header check of a drive's reserved-information reader, and its ring walk.
TEST(ReservedInformationArea, HeaderChecksOutAndTheRingHoldsTheLastEventsFromTheStartSlot)
{
    Ris::Area a;
    a.driveIndex = 3;
    a.controllerSerial = "QVC0001";
    // 130 events are two more than the ring's 128 slots, so classes 0 and 1 are dropped.
    for (uint16_t i = 0; i < 130; ++i) {
        Ris::Event e;
        e.eventClass = i;
        a.events.push_back(e);
    }
    a.startSlot = 10;
    a.drives = {{"D0", 1, 1}, {"D1", 1, 2}, {"D2", 2, 7}, {"D3", 2, 8}};
    const std::vector<uint8_t> image = Ris::image(a);
    ASSERT_EQ(Ris::AREA_BYTES, image.size());
    EXPECT_EQ(3, image[0]);
    // Bytes 8 to 15 hold the area's name text.
    EXPECT_EQ("QVRA_RIS", std::string(image.begin() + 8, image.begin() + 16));
    const uint32_t header = ReplyBytes::big(image, 16, 2);
    // The header value at 16 is checked only to lie from 9 to 259.
    EXPECT_TRUE(header >= 9 && header <= 259);
    const uint32_t length = ReplyBytes::big(image, 24, 4);
    ASSERT_EQ(image.size(), length);
    // The big-endian sum at bytes 4 to 7 is crc32 over every byte from 8 up to the length stored
    // at 24.
    EXPECT_EQ(ReplyBytes::big(image, 4, 4), crc32(0L, image.data() + 8, length - 8));
    // The controller serial is a zero-ended string at 4192.
    EXPECT_EQ("QVC0001", std::string(reinterpret_cast<const char*>(&image[4192])));
    // The ring count of 128 and the start slot are followed by 44-byte event entries from 8228.
    // Worked: event 2 fills slot 10, and event 129 lands at (10 + 127) mod 128 = 9.
    EXPECT_EQ(128u, ReplyBytes::big(image, 8224, 2));
    EXPECT_EQ(10u, ReplyBytes::big(image, 8226, 2));
    EXPECT_EQ(2u, ReplyBytes::big(image, 8228 + 44 * 10, 2));  // the oldest kept event, at the start slot
    EXPECT_EQ(129u, ReplyBytes::big(image, 8228 + 44 * 9, 2)); // the newest, just before it
    // Drive entries of 28 bytes start at 16416, and the fourth drive's box 2 and bay 8 sit at
    // entry byte 21.
    EXPECT_EQ(std::vector<uint8_t>({2, 8}), slice(image, 16416 + 28 * 3 + 21, 2));
}

} // namespace
