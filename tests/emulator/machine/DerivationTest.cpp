/*
 * Checks the numbers and names derived from a machine file: SCSI addresses of physical, logical
 * and external devices, disk names, content strings, drive numbering by bay, world-wide names, and
 * the order of SCSI hosts, devices and block names. The pure derivations are called directly. The
 * others go through loadMachineText, whose load helper fails the test on a load error and returns
 * the machine anyway.
 */
#include <gtest/gtest.h>

#include "emulator/machine/Derivation.h"
#include "emulator/machine/Loader.h"

#include <string>

namespace {

using namespace Emu;
typedef Derive::Lun Lun;

TEST(Derivation, PhysicalLunsCarryTheNumberInBytesSixAndSeven)
{
    const struct {
        unsigned number;
        Lun lun;
    } cases[] = {
        {0, {0, 0, 0, 0, 0, 0, 0x00, 0x01}},
        {5, {0, 0, 0, 0, 0, 0, 0x05, 0x01}},
        {255, {0, 0, 0, 0, 0, 0, 0xFF, 0x01}},
        {300, {0, 0, 0, 0, 0, 0, 0x2C, 0x02}},
        {16127, {0, 0, 0, 0, 0, 0, 0xFF, 0x3F}},
    };
    for (const auto& c : cases) {
        // Byte 6 holds the low byte of the number and byte 7 one more than the rest. For example,
        // 300 is 0x12C, giving 0x2C and 0x01 + 1 = 0x02, and 16127 is 0x3EFF, giving 0xFF and
        // 0x3F. The check also runs the mapping back from address to number.
        EXPECT_EQ(c.lun, Derive::physicalLun(c.number)) << c.number;
        EXPECT_EQ(c.number, Derive::physicalNumber(c.lun)) << c.number;
        EXPECT_EQ(0, c.lun[3] & 0x3F);
    }
}

TEST(Derivation, LogicalAndExternalLuns)
{
    EXPECT_EQ((Lun{5, 0, 0, 0x40, 0, 0, 0, 0}), Derive::logicalLun(5, false));
    // The number goes little-endian into bytes 0 and 1 (300 gives 0x2C, 0x01), byte 3 is 0x40, and
    // the external flag sets byte 4 to 1.
    EXPECT_EQ((Lun{0x2C, 1, 0, 0x40, 1, 0, 0, 0}), Derive::logicalLun(300, true));
    EXPECT_EQ((Lun{3, 0, 0, 0, 0, 0, 0, 0}), Derive::externalControllerLun(3));
}

TEST(Derivation, DiskNamesAndContents)
{
    const struct {
        unsigned index;
        const char* name;
    } names[] = {{0, "sda"}, {25, "sdz"}, {26, "sdaa"}, {701, "sdzz"}, {702, "sdaaa"}};
    // Names count in base 26 with no zero digit: 25 is the last one-letter name, 26 the first
    // two-letter one, and 26 + 676 − 1 = 701 the last two-letter one, sdzz.
    for (const auto& n : names)
        EXPECT_EQ(n.name, Derive::scsiDiskName(n.index));
    EXPECT_EQ(4096u, Derive::contentBytes("gen:4096").size());
    // "gen:" gives that many generated bytes, "hex:" reads hex pairs and skips spaces, and any
    // other string is taken as its raw bytes.
    EXPECT_EQ((std::vector<uint8_t>{0xDE, 0xAD}), Derive::contentBytes("hex:DE AD"));
    EXPECT_EQ((std::vector<uint8_t>{'o', 'k'}), Derive::contentBytes("ok"));
}

Model::Machine load(const std::string& text)
{
    Model::Machine machine;
    std::string error;
    EXPECT_TRUE(loadMachineText(text, "m.json", LoadOptions(), machine, error)) << error;
    return machine;
}

TEST(Derivation, DriveNumbersFollowBayOrderAndFixedNumbersStay)
{
    const Model::Machine m = load(R"({"controllers": [{"id": "c0", "pci": {"addr": "0000:05:00.0", "model": "KESTRIN_2"},
        "enclosures": [{"id": "e1", "box": 2, "bays": 4, "sep": {"id": "s1"}}, {"id": "e0", "box": 1, "bays": 4}],
        "drives": [{"id": "b2", "box": 2, "bay": 2}, {"id": "a3", "box": 1, "bay": 3}, {"id": "b1", "box": 2, "bay": 1},
                   {"id": "a1", "box": 1, "bay": 1, "number": 1}],
        "external": [{"id": "x0"}]}]})");
    const auto& c = m.controllers[0];
    const struct {
        size_t drive;
        unsigned number;
    } expected[] = {{0, 3}, {1, 0}, {2, 2}, {3, 1}};
    // a1 keeps its fixed 1. The rest take the free numbers in box then bay order: a3 (box 1) gets
    // 0, b1 and b2 (box 2) get 2 and 3. Their order in the file and the enclosures' listed order
    // don't matter.
    for (const auto& e : expected)
        EXPECT_EQ(e.number, c.drives[e.drive].number) << c.drives[e.drive].id;
    // The enclosure processor and the external controller are numbered after the four drives, 4
    // and 5, and the external's address carries 5 in byte 0.
    EXPECT_EQ(4u, c.enclosures[0].sep->number);
    EXPECT_EQ(5u, c.externals[0].number);
    EXPECT_EQ(5, c.externals[0].lun[0]);
    EXPECT_EQ(Derive::physicalLun(3), c.drives[0].lun);
}

TEST(Derivation, HostsDevicesAndBlockNamesInOrder)
{
    const Model::Machine m = load(R"({"controllers": [
          {"id": "c0", "pci": {"addr": "0000:05:00.0", "model": "KESTRIN_2"}, "enclosures": [{"id": "e0", "bays": 4}],
           "drives": [{"id": "d0", "box": 1, "bay": 1}, {"id": "d1", "box": 1, "bay": 2}],
           "arrays": [{"drives": ["d0"], "lds": [{"n": 0}]}, {"drives": ["d1"], "lds": [{"n": 1, "os": {"block": "sda"}}]}]}],
        "hbas": [{"id": "h0", "driver": "ata_piix", "pci": {"addr": "0000:00:1f.2", "class": "0x010180"},
                  "disks": [{"id": "p0", "blocks": 1000}]}],
        "nvme": [{"id": "n0", "pci": {"addr": "0000:81:00.0", "class": "0x010802"}, "ns": [{"blocks": 100}]}]})");
    ASSERT_EQ(2u, m.scsiHosts.size());
    EXPECT_EQ("qvra", m.scsiHosts[0].procName);
    EXPECT_EQ("ata_piix", m.scsiHosts[1].procName);
    ASSERT_EQ(4u, m.scsiDevices.size());
    EXPECT_EQ("/dev/sg0", m.controllers[0].node);
    // The controller itself is the first SCSI device, at sg0 with device type 12; its logical
    // drives and the adapter's disk follow in file order.
    EXPECT_EQ(12u, m.scsiDevices[0].type);
    EXPECT_EQ("c0/ld:0", m.scsiDevices[1].owner);
    // ld 0 gets sdb because ld 1 asked for sda by name; unnamed devices take the next free name,
    // so the adapter disk gets sdc.
    EXPECT_EQ("sdb", m.scsiDevices[1].block->name);
    EXPECT_EQ("sda", m.scsiDevices[2].block->name);
    EXPECT_EQ("p0", m.scsiDevices[3].owner);
    EXPECT_EQ("sdc", m.scsiDevices[3].block->name);
    EXPECT_EQ(3u, m.scsiDevices[3].sg);
    EXPECT_EQ(1u, m.scsiDevices[3].host);
    EXPECT_EQ("nvme0n1", m.nvme[0].namespaces[0].os.name);
}

TEST(Derivation, WorldWideNamesAreLocallyAssignedAndDistinct)
{
    const Model::Machine m = load(R"({"controllers": [{"id": "c0", "pci": {"addr": "0000:05:00.0", "model": "KESTRIN_2"},
        "enclosures": [{"id": "e0", "bays": 4, "sep": {"id": "s0"}}],
        "drives": [{"id": "d0", "box": 1, "bay": 1}, {"id": "d1", "box": 1, "bay": 2, "wwn": "0x3A5E00000000F000"}]}]})");
    const auto& c = m.controllers[0];
    // The top four bits 3 mark the controller's name as locally assigned.
    EXPECT_EQ(3u, c.wwn >> 60);
    EXPECT_EQ(0x3A5E00000000F000ull, c.drives[1].wwn);
    // A drive with no given name gets one whose SAS address is that name plus 1. A name given in
    // the file is kept as written.
    EXPECT_EQ(c.drives[0].wwn + 1, c.drives[0].sasAddress);
    EXPECT_NE(c.wwn, c.drives[0].wwn);
    EXPECT_NE(c.drives[0].wwn, c.enclosures[0].sep->sasAddress);
}

TEST(Derivation, TwoDevicesWithOneBlockNameAreRefused)
{
    Model::Machine machine;
    std::string error;
    EXPECT_FALSE(loadMachineText(R"({"hbas": [{"id": "h0", "driver": "ahci", "disks": [
        {"id": "a", "os": {"block": "sda"}}, {"id": "b", "os": {"block": "sda"}}]}]})", "m.json", LoadOptions(), machine,
                                 error));
    // Refused at load with an error naming the repeated block name.
    EXPECT_NE(std::string::npos, error.find("the block name \"sda\" is also given to a")) << error;
}

} // namespace
