/*
 * Checks the emulator's SCSI replies against external decoders. It finds the first controller's
 * drives and enclosure processor through the program's own discovery code. It then reads INQUIRY,
 * vital product data and diagnostic pages from them and passes the bytes to sg3_utils tools,
 * expecting each tool's text to contain values written in the test machine. Sense buffers built by
 * the emulator are decoded the same way.
 */
#include "HexOracle.h"
#include "ModelledMachine.h"
#include "SysmodSend.h"
#include "TestMachines.h"

#include "emulator/replies/Sense.h"
#include "sysmod/discovery/PhysicalDeviceDiscovery.h"
#include "commands/transports/StorageAdapterIterator.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct Devices {
    std::string drive, sataDrive, sep;
};

// Picks the records under code 0 whose field 19 is "0" or "4", and takes the first record under
// code 6 as the enclosure processor; every field stays empty when there is no controller or
// discovery finds no devices.
Devices devicesOf()
{
    Common::list<std::string> controllers, csmi, nvme, other;
    StorageAdapterIterator::IteratorDiscoveryPredicate predicate;
    Interface::SysMod::Discovery::DiscoverStorageAdapters(controllers, csmi, nvme, other, predicate);
    PhysicalDeviceMap map;
    Devices d;
    if (controllers.empty() || DiscoverUnmaskedPhysicalDevices(*controllers.begin(), map) == 0)
        return d;
    for (const std::string& record : map[0]) {
        const std::string number = SysmodSend::fields(record)[19];
        if (number == "0")
            d.drive = record;
        if (number == "4")
            d.sataDrive = record;
    }
    d.sep = *map[6].begin();
    return d;
}

std::vector<uint8_t> read(const std::string& record, const std::vector<uint8_t>& cdb, uint32_t length)
{
    return SysmodSend::scsiRead(record, cdb, length).data;
}

// A diagnostic page without the buffer's unused tail: its length is in bytes 2-3.
std::vector<uint8_t> page(std::vector<uint8_t> bytes)
{
    // Keeps 4 header bytes plus the length from bytes 2-3, and never grows the buffer: with
    // bytes[2] = 0x01 and bytes[3] = 0x20, 4 + 288 = 292 bytes are kept.
    if (bytes.size() >= 4)
        bytes.resize(std::min<size_t>(bytes.size(), 4 + (bytes[2] << 8 | bytes[3])));
    return bytes;
}

// The emulator's INQUIRY, vital product data and enclosure pages, decoded by tools written
// without it, name what the machine file says.
TEST(Oracles, ToolsDecodeTheEmulatorsPagesToTheMachineFilesValues)
{
    ModelledMachine m(TestMachines::oneController());
    ASSERT_TRUE(m.ok()) << m.error();
    const Devices d = devicesOf();
    ASSERT_FALSE(d.drive.empty() || d.sataDrive.empty() || d.sep.empty());
    // Bytes 3-4 of each CDB hold the length of the buffer read with it: 0x00 0x60 is 96, 0x02 0x40
    // is 576, and 0x04 0x0C is 1036. The bytes come from lambdas, so nothing is sent for a case
    // whose tool is missing.
    const struct {
        const char* tool;
        std::function<std::vector<uint8_t>()> bytes;
        const char* arguments;
        std::vector<std::string> expected;
    } cases[] = {
        {"sg_inq", [&] { return read(d.drive, {0x12, 0, 0, 0, 0x60, 0}, 96); }, "",
         {"Vendor identification: QVDISK", "Product identification: QVD-0001", "Product revision level: A001"}},
        {"sg_inq", [&] { return read(d.sep, {0x12, 0, 0, 0, 0x60, 0}, 96); }, "",
         {"EncServ=1", "Vendor identification: QVENCL", "Product identification: QVE-12 BAYS"}},
        {"sg_vpd", [&] { return read(d.drive, {0x12, 1, 0x80, 0, 0xFF, 0}, 255); }, "", {"Unit serial number: QVD0000"}},
        {"sg_vpd", [&] { return read(d.drive, {0x12, 1, 0x83, 0, 0xFF, 0}, 255); }, "",
         {"0x3a5e", "Target port"}},
        {"sg_vpd", [&] { return read(d.sataDrive, {0x12, 1, 0x89, 0x02, 0x40, 0}, 576); }, "",
         {"QVSSD-480", "QVS0005"}},
        {"sg_vpd", [&] { return read(d.sataDrive, {0x12, 1, 0xB1, 0, 0x40, 0}, 64); }, "",
         {"Non-rotating medium"}},
        {"sg_ses", [&] { return read(d.sep, {0x1C, 1, 0x01, 0x04, 0x0C, 0}, 1036); }, "--status --page=cf",
         {"QVENCL", "QVE-12 BAYS", "Array device slot", "Power supply"}},
        {"sg_ses",
         [&] {
             // The element descriptors are read against the configuration page, given first.
             std::vector<uint8_t> pages = page(read(d.sep, {0x1C, 1, 0x01, 0x04, 0x0C, 0}, 1036));
             // Both pages are trimmed, so the descriptor page starts where the configuration page
             // really ends rather than after its zero padding.
             const std::vector<uint8_t> names = page(read(d.sep, {0x1C, 1, 0x07, 0x04, 0x08, 0}, 1032));
             pages.insert(pages.end(), names.begin(), names.end());
             return pages;
         },
         "--status --page=ed",
         {"Bay 08", "Power Supply 02"}},
        {"sg_decode_sense", [] { return Emu::Sense::fixed(0x05, 0x24, 0x00); }, "",
         {"Illegal Request", "Invalid field in cdb"}},
        {"sg_decode_sense", [] { return Emu::Sense::fixed(0x02, 0x04, 0x1B, 0x1234u); }, "",
         {"Not Ready", "sanitize in progress", "0x1234"}},
        {"sg_decode_sense", [] { return Emu::Sense::ataDescriptorSense({0x04, 0x51, 0x40, 1, 0x123456, true}); }, "",
         {"Aborted Command", "ATA Status Return", "error=0x4", "lba=0x000000123456", "status=0x51"}},
    };
    for (const auto& c : cases) {
        // GTEST_SKIP ends the whole test at the first missing tool, so later cases and the strict
        // check below do not run.
        if (!HexOracle::available(c.tool)) {
            GTEST_SKIP() << c.tool << " is not installed";
        }
        const std::string output = HexOracle::decode(c.tool, c.bytes(), c.arguments);
        for (const std::string& expected : c.expected)
            EXPECT_NE(std::string::npos, output.find(expected)) << c.tool << " " << c.arguments << ": " << expected
                                                                << " not in\n" << output;
    }
    // Strict mode lists any request that no model answered during the reads above.
    EXPECT_EQ("", m.strictProblems());
}

} // namespace
