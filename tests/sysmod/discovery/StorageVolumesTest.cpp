/*
 * Tests for volume discovery and volume geometry. DiscoverStorageVolumes takes an adapter record,
 * finds the block devices below the adapter's sysfs path, and appends one record per volume,
 * returning the count. ClassifyStorageVolume reads one volume record and fills a VolumeGeometry
 * whose flags mark the valid values. Mount tables read during discovery land in the static
 * s_PartitionMountMap, which the fixture clears around each test. Emulated block nodes are
 * scripted with VPD inquiries, IDENTIFY data, ATA pass-through, mode pages, capacity and kernel
 * geometry to show which answers decide each field.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/RootedMachine.h"
#include "tests/sysmod/AddressRecord.h"
#include "support/SysfsBuilder.h"
#include "sysmod/requests/DeviceAddress.h"
#include "sysmod/discovery/StorageVolumes.h"

namespace {

using namespace Interface::SysMod::Discovery;
using Fields = AddressFields;
typedef std::vector<std::uint8_t> Bytes;

const std::string PCI = SysfsBuilder::pciDirectory("0000:05:00.0");


std::string Adapter(const std::string& driver, const std::string& kind, const std::string& pciClass = "010400")
{
    // The adapter record holds only class, sysfs path, driver and kind; the tests vary these
    // fields to choose how volumes are read.
    return addressRecord({{2, pciClass}, {3, PCI}, {11, driver}, {23, kind}});
}

Bytes Vpd(std::uint8_t page, std::uint8_t length, const Bytes& body)
{
    Bytes reply(96, 0);
    reply[1] = page;
    reply[3] = length;
    // Copies at most 92 bytes so the body fits behind the 4-byte header of the 96-byte reply.
    std::copy(body.begin(), body.begin() + static_cast<long>(std::min<std::size_t>(body.size(), 92)), reply.begin() + 4);
    return reply;
}

Emu::ScsiReply Data(const Bytes& data)
{
    Emu::ScsiReply reply;
    reply.data = data;
    return reply;
}

// A target that answers the supported pages and the serial number page.
void AnswersVpd(Emu::ScriptedTarget& target, const std::string& serial, std::uint8_t pages = 2,
                std::uint8_t serialLength = 0)
{
    // Page 0x00 lists the pages 0x00 and 0x80, and `pages` is its length byte. A serialLength of 0
    // means the serial's own size is used as the page length.
    target.onScsi("", {0x12, 0x01, 0x00}, Data(Vpd(0x00, pages, {0x00, 0x80})));
    const std::uint8_t length = serialLength != 0 ? serialLength : static_cast<std::uint8_t>(serial.size());
    target.onScsi("", {0x12, 0x01, 0x80}, Data(Vpd(0x80, length, Bytes(serial.begin(), serial.end()))));
}

// IDENTIFY data with a serial number at byte 20 and a world wide name in words 108-111.
Bytes Identity(const std::string& serial, const Bytes& wwnWords)
{
    // The serial starts at word 10 (byte 20) and the WWN at word 108 (byte 216). Words are
    // little-endian byte pairs, so the test's WWN bytes read as words 0x5000, 0x2211, 0x4433 and
    // 0x6655.
    Bytes identify(512, 0);
    std::copy(serial.begin(), serial.end(), identify.begin() + 20);
    std::copy(wwnWords.begin(), wwnWords.end(), identify.begin() + 216);
    return identify;
}

class StorageVolumesTest : public ::testing::Test {
protected:
    // Discovery fills the static map from the mount tables, so entries from one test would
    // otherwise show up in the next.
    void SetUp() override { s_PartitionMountMap.clear(); }
    void TearDown() override { s_PartitionMountMap.clear(); }

    // A SCSI disk below the default adapter, its block device and its node.
    std::string Disk(const std::string& name, unsigned lun, const std::string& vendor, const std::string& model,
                     const std::string& uniqueId = "", const std::string& size = "8000",
                     const std::string& removable = "0")
    {
        const std::string host = PCI + "/host0";
        const std::string device = m_sysfs.scsiDevice(host, 0, lun, "0", lun);
        // Vendor and model files are only written when a vendor is given; without them field 25
        // falls back to the node name.
        if (!vendor.empty())
            m_machine.tree().file(device + "/vendor", vendor + "\n").file(device + "/model", model + "\n");
        if (!uniqueId.empty())
            m_machine.tree().file(device + "/unique_id", uniqueId + "\n");
        return m_sysfs.blockDevice(device, name, size, removable);
    }

    std::vector<std::string> Discover(const std::string& adapter)
    {
        Common::list<std::string> volumes;
        const int count = DiscoverStorageVolumes(adapter, volumes);
        // The returned count must equal the number of records appended.
        EXPECT_EQ(static_cast<int>(volumes.size()), count);
        return std::vector<std::string>(volumes.begin(), volumes.end());
    }

    RootedMachine m_machine;
    SysfsBuilder& m_sysfs = m_machine.sysfs();
};

TEST_F(StorageVolumesTest, MountTablesGiveMountsAndSwap)
{
    // Two mtab entries for one device join in table order as "/data,/backup". The fstab swap line
    // gives "swap", while the fstab /home line adds nothing. Non-device entries such as proc are
    // kept.
    m_machine.tree()
        .file("/etc/mtab", "/dev/sdb1 /data ext4 rw 0 0\nproc /proc proc rw 0 0\n/dev/sdb1 /backup ext4 rw 0 0\n")
        .file("/etc/fstab", "/dev/sdb2 swap swap defaults 0 0\n/dev/sdb3 /home ext4 defaults 0 2\n");
    Discover(Adapter("qvra", "ARRAY_CONTROLLER"));
    std::map<std::string, std::string> mounts;
    for (const auto& mount : s_PartitionMountMap)
        mounts[mount.first] = mount.second;
    const std::map<std::string, std::string> expected = {
        {"/dev/sdb1", "/data,/backup"}, {"/dev/sdb2", "swap"}, {"proc", "/proc"}};
    EXPECT_EQ(expected, mounts);
}

TEST_F(StorageVolumesTest, AControllersVolumeIsDescribedByItsNodeAndSysfs)
{
    const std::string block = Disk("sdb", 1, "QVX", "LOGICAL VOLUME");
    AnswersVpd(*m_machine.node("/dev/sdb", Emu::NodeKind::Block), "  PLX123  ");
    m_machine.tree().file("/etc/mtab", "/dev/sdb1 /data ext4 rw 0 0\n");
    // The serial is trimmed to "PLX123". Field 25 is the vendor padded to 8 characters followed by
    // the model: "QVX" and five spaces, then "LOGICAL VOLUME". Field 26 is YES because /dev/sdb1
    // is mounted.
    const std::string expected = addressRecord({{3, block}, {4, "/dev/sdb"}, {6, "PLX123"}, {11, "qvra"}, {16, "/dev/sdb"},
                                         {22, "RAID"}, {25, "QVX     LOGICAL VOLUME"}, {26, "YES"}});
    EXPECT_EQ(std::vector<std::string>{expected}, Discover(Adapter("qvra", "ARRAY_CONTROLLER")));
    // Every node discovery opened must be closed again.
    EXPECT_EQ(0u, m_machine.kernel().openHandles());
}

TEST_F(StorageVolumesTest, InterfacesAndIdentifiersByAdapterAndAnswers)
{
    const Bytes wwn = {0x00, 0x50, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66}; // words 50 00, 22 11, ...
    const std::string wwnText = "5000221144336655";
    // Field 22 follows the adapter: CSMI gives SCSI, ahci gives SCSIPT, ata_piix gives ATA, and
    // array controllers give RAID. Field 18 takes the unique_id, otherwise the IDENTIFY WWN. An
    // all-zero unique_id is dropped behind aacraid but kept behind other drivers. Behind the
    // RAID-class plainraid adapter, the IDENTIFY answer adds neither serial nor identifier.
    const struct {
        const char* name;
        std::string adapter;
        std::string uniqueId;
        bool scsi;        // the node answers SCSI inquiries
        bool identity;    // the node answers HDIO_GET_IDENTITY
        Fields differences;
    } cases[] = {
        {"CSMI adapter", Adapter("mpt2sas", "CSMI_HBA", "010700"), "", true, false, {{6, "VPDSER"}, {22, "SCSI"}}},
        {"SATA adapter, SCSI and identity", Adapter("ahci", "DUMB_HBA", "010601"), "", true, true,
         {{6, "VPDSER"}, {18, wwnText}, {22, "SCSIPT"}}},
        {"SATA adapter with a unique id", Adapter("ahci", "DUMB_HBA", "010601"), "UID-1", true, true,
         {{6, "VPDSER"}, {18, "UID-1"}, {22, "SCSIPT"}}},
        {"IDE adapter, identity only", Adapter("ata_piix", "DUMB_HBA", "010180"), "", false, true,
         {{6, "ATASER01"}, {18, wwnText}, {22, "ATA"}}},
        {"RAID-class adapter, nothing answers", Adapter("plainraid", "DUMB_HBA", "010400"), "", false, true,
         {{22, "OTHER"}}},
        {"aacraid, zero unique id", Adapter("aacraid", "ARRAY_CONTROLLER"), std::string(32, '0'), true, false,
         {{6, "VPDSER"}, {22, "RAID"}}},
        {"other driver, zero unique id", Adapter("qvra", "ARRAY_CONTROLLER"), std::string(32, '0'), true, false,
         {{6, "VPDSER"}, {18, std::string(32, '0')}, {22, "RAID"}}},
    };
    for (const auto& c : cases) {
        RootedMachine machine;
        SysfsBuilder& sysfs = machine.sysfs();
        const std::string device = sysfs.scsiDevice(PCI + "/host0", 0, 1, "0", 1);
        if (!c.uniqueId.empty())
            machine.tree().file(device + "/unique_id", c.uniqueId + "\n");
        const std::string block = sysfs.blockDevice(device, "sdb", "100");
        auto target = machine.node("/dev/sdb", Emu::NodeKind::Block);
        if (c.scsi)
            AnswersVpd(*target, "VPDSER");
        if (c.identity)
            target->onControl("HDIO_GET_IDENTITY", Emu::ControlReply{0, 0, Identity("ATASER01            ", wwn)});
        // Defaults every case shares; field 25 is the node because no vendor file exists, and
        // field 26 is UNKNOWN because nothing is mounted.
        Fields expected = {{3, block}, {4, "/dev/sdb"}, {11, DeviceAddress::GetField(c.adapter, DeviceAddress::FIELD_DRIVER)}, {16, "/dev/sdb"}, {25, "/dev/sdb"},
                           {26, "UNKNOWN"}};
        for (const auto& field : c.differences)
            expected[field.first] = field.second;
        Common::list<std::string> volumes;
        DiscoverStorageVolumes(c.adapter, volumes);
        EXPECT_EQ(std::vector<std::string>{addressRecord(expected)}, std::vector<std::string>(volumes.begin(), volumes.end()))
            << c.name;
    }
}

TEST_F(StorageVolumesTest, NvmeNamespacesNameThemselves)
{
    const std::string controller = PCI + "/nvme/nvme0";
    m_machine.tree().directory(controller);
    const std::string block = m_sysfs.blockDevice(controller, "nvme0n1", "2000");
    m_machine.node("/dev/nvme0n1", Emu::NodeKind::Block);
    m_machine.tree().file("/etc/mtab", "/dev/nvme0n1p1 /boot vfat rw 0 0\n");
    // The namespace names itself in fields 18 and 25. The p1 partition does not make it in use,
    // because the character after the node name is a letter.
    const std::string expected = addressRecord({{3, block}, {4, "/dev/nvme0n1"}, {11, "nvme"}, {16, "/dev/nvme0n1"},
                                         {18, "/dev/nvme0n1"}, {20, "5"}, {22, "NVME"}, {25, "/dev/nvme0n1"},
                                         {26, "UNKNOWN"}});
    EXPECT_EQ(std::vector<std::string>{expected}, Discover(Adapter("nvme", "NVME_DEVICE", "010802")));
}

TEST_F(StorageVolumesTest, LegacyVolumesAskTheDriverWhetherTheyAreOpen)
{
    const struct {
        bool answered;
        std::uint8_t openCount;
        const char* inUse;
    } cases[] = {{true, 2, "YES"}, {true, 1, "NO"}, {false, 0, "UNKNOWN"}};
    for (const auto& c : cases) {
        RootedMachine machine;
        SysfsBuilder& sysfs = machine.sysfs();
        // The block name "tciss!c0d0" becomes the node /dev/tciss/c0d0.
        machine.tree().directory(PCI + "/tciss0/c0d0");
        const std::string block = sysfs.blockDevice(PCI + "/tciss0/c0d0", "tciss!c0d0", "5000");
        auto target = machine.node("/dev/tciss/c0d0", Emu::NodeKind::Block);
        if (c.answered)
            target->onControl("GETLUNINFO", Emu::ControlReply{0, 0, {0, 0, 0, 0, c.openCount, 0, 0, 0, 1, 0, 0, 0}});
        Common::list<std::string> volumes;
        DiscoverStorageVolumes(Adapter("tciss", "ARRAY_CONTROLLER"), volumes);
        ASSERT_EQ(1u, volumes.size()) << c.inUse;
        DeviceAddressFields fields;
        SplitDeviceAddress(*volumes.begin(), fields);
        EXPECT_EQ("/dev/tciss/c0d0", fields[DeviceAddress::FIELD_NODE]);
        EXPECT_EQ(c.inUse, fields[DeviceAddress::FIELD_IN_USE]);
    }
}

// A mounted name marks the volume in use only when it is the node name followed by a non-letter.
// /dev/sdb1 matches sdb; it does not match sd, whose next character is "b". The whole device
// mounted under its own name does not count either.
TEST_F(StorageVolumesTest, PartitionsOfTheNodeMakeItInUse)
{
    const struct {
        const char* name;
        const char* mounted;
        const char* inUse;
    } cases[] = {
        {"sdb", "/dev/sdb1", "YES"},
        {"sd", "/dev/sdb1", "UNKNOWN"}, // the character after the node is a letter
        {"sdc", "/dev/sdc", "UNKNOWN"}, // the whole device under its own name
    };
    for (const auto& c : cases) {
        RootedMachine machine;
        SysfsBuilder& sysfs = machine.sysfs();
        sysfs.blockDevice(sysfs.scsiDevice(PCI + "/host0", 0, 1, "0", 1), c.name, "100");
        machine.node(std::string("/dev/") + c.name, Emu::NodeKind::Block);
        machine.tree().file("/etc/mtab", std::string(c.mounted) + " /data ext4 rw 0 0\n");
        Common::list<std::string> volumes;
        DiscoverStorageVolumes(Adapter("qvra", "ARRAY_CONTROLLER"), volumes);
        ASSERT_EQ(1u, volumes.size()) << c.name;
        EXPECT_EQ(c.inUse, DeviceAddress::GetField(*volumes.begin(), DeviceAddress::FIELD_IN_USE)) << c.name;
    }
}

// Left out behind qvra: a disk with size 0, a removable disk, a disk under another PCI address and
// a virtual loop device.
TEST_F(StorageVolumesTest, DevicesThatAreNotTheAdaptersVolumesAreLeftOut)
{
    Disk("sda", 0, "QVX", "DISK", "", "0");        // empty
    Disk("sdb", 1, "QVX", "DISK", "", "100", "1"); // removable
    Disk("sdc", 2, "QVX", "DISK");                 // the one volume
    m_sysfs.blockDevice(SysfsBuilder::pciDirectory("0000:06:00.0") + "/host1/target1:0:0/1:0:0:0", "sdd", "100");
    m_machine.tree().file("/sys/devices/virtual/block/loop0/size", "100\n").link("/sys/block/loop0",
                                                                                 "../devices/virtual/block/loop0");
    const std::vector<std::string> volumes = Discover(Adapter("qvra", "ARRAY_CONTROLLER"));
    ASSERT_EQ(1u, volumes.size());
    EXPECT_EQ("/dev/sdc", DeviceAddress::GetField(volumes[0], DeviceAddress::FIELD_NODE));
    // Behind aacraid a removable disk is a volume.
    EXPECT_EQ(2u, Discover(Adapter("aacraid", "ARRAY_CONTROLLER")).size());
    // An adapter without a sysfs path claims nothing.
    EXPECT_TRUE(Discover(addressRecord({{11, "qvra"}, {23, "ARRAY_CONTROLLER"}})).empty());
}

// Length bytes of 255 in both pages must not read past the reply, so the serial stays the 92 bytes
// present.
TEST_F(StorageVolumesTest, HostileInquiryLengthsStayInTheReply)
{
    Disk("sdb", 1, "", "");
    auto target = m_machine.node("/dev/sdb", Emu::NodeKind::Block);
    AnswersVpd(*target, std::string(92, 'S'), 255, 255);
    const std::vector<std::string> volumes = Discover(Adapter("qvra", "ARRAY_CONTROLLER"));
    ASSERT_EQ(1u, volumes.size());
    EXPECT_EQ(std::string(92, 'S'), DeviceAddress::GetField(volumes[0], DeviceAddress::FIELD_SERIAL_NUMBER));
}

// Geometry.

Bytes ModePage(std::uint8_t page, std::initializer_list<std::pair<std::size_t, std::uint8_t>> set)
{
    // The mode page starts at byte 8, after the 8-byte MODE SENSE(10) header, so page byte n sits
    // at reply byte n + 8.
    Bytes reply(64, 0);
    reply[8] = page;
    for (const auto& byte : set)
        reply[byte.first] = byte.second;
    return reply;
}

struct Geometry {
    std::uint16_t flags;
    std::uint64_t blocks, blockSize, native, cylinders, heads, sectors;
};

// Needed for EXPECT_EQ on Geometry; the stream operator prints flags in hex in failure messages.
bool operator==(const Geometry& a, const Geometry& b)
{
    return a.flags == b.flags && a.blocks == b.blocks && a.blockSize == b.blockSize && a.native == b.native &&
           a.cylinders == b.cylinders && a.heads == b.heads && a.sectors == b.sectors;
}

std::ostream& operator<<(std::ostream& out, const Geometry& g)
{
    return out << std::hex << g.flags << std::dec << " " << g.blocks << " " << g.blockSize << "/" << g.native << " "
               << g.cylinders << "/" << g.heads << "/" << g.sectors;
}

Geometry Classify(const std::string& volume)
{
    VolumeGeometry geometry;
    // Flags start at 0xFFFF so that any bit the classifier leaves set shows up. Values whose flag
    // bit is clear are zeroed before comparison.
    geometry.flags = 0xFFFF;
    EXPECT_TRUE(ClassifyStorageVolume(volume, geometry));
    const std::uint16_t f = geometry.flags;
    return {f,
            f & VolumeGeometry::USABLE_BLOCKS ? geometry.usableBlocks : 0,
            f & VolumeGeometry::BLOCK_SIZE ? geometry.blockSize : 0,
            f & VolumeGeometry::NATIVE_BLOCK_SIZE ? geometry.nativeBlockSize : 0,
            f & VolumeGeometry::CYLINDERS ? geometry.cylinders : 0,
            f & VolumeGeometry::HEADS ? geometry.heads : 0,
            f & VolumeGeometry::SECTORS ? geometry.sectors : 0};
}

TEST_F(StorageVolumesTest, ScsiVolumesReadTheirGeometryFromModePagesAndCapacity)
{
    const struct {
        const char* name;
        std::uint8_t exponent;
        bool pages;
        Geometry expected;
    } cases[] = {
        {"exponent 3", 3, true, {0x3F, 8000, 512, 4096, 0x010203, 255, 63}},
        {"exponent 0", 0, true, {0x3F, 8000, 512, 512, 0x010203, 255, 63}},
        {"no mode pages", 3, false, {0x05, 8000, 0, 4096, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        RootedMachine machine;
        SysfsBuilder& sysfs = machine.sysfs();
        const std::string block = sysfs.blockDevice(sysfs.scsiDevice(PCI + "/host0", 0, 1, "0", 1), "sdb", "8000");
        auto target = machine.node("/dev/sdb", Emu::NodeKind::Block);
        if (c.pages) {
            // Page 3 gives 63 sectors per track and 0x0200, or 512, bytes per sector. Page 4 gives
            // cylinders 0x010203 and 255 heads. Without these pages the block size, cylinders,
            // heads and sectors stay unset, giving flags 0x05.
            target->onScsi("", {0x5A, 0x08, 0x03}, Data(ModePage(0x03, {{18, 0x00}, {19, 63}, {20, 0x02}, {21, 0x00}})));
            target->onScsi("", {0x5A, 0x08, 0x04}, Data(ModePage(0x04, {{10, 0x01}, {11, 0x02}, {12, 0x03}, {13, 255}})));
        }
        Bytes capacity(64, 0);
        // Byte 13 holds the logical-per-physical exponent: the native size is 512 << exponent, so
        // 3 gives 4096 and 0 gives 512. The 8000 usable blocks match the sysfs size, since the
        // reply's block count is zero.
        capacity[10] = 0x02; // 512-byte logical blocks
        capacity[13] = c.exponent;
        target->onScsi("", {0x9E, 0x10}, Data(capacity));
        EXPECT_EQ(c.expected, Classify(addressRecord({{3, block}, {4, "/dev/sdb"}, {22, "RAID"}}))) << c.name;
    }
}

TEST_F(StorageVolumesTest, OtherVolumesReadTheKernelsGeometryAndIdentifyData)
{
    const struct {
        const char* name;
        std::uint16_t word106;
        std::uint32_t words117;
        bool identifyAnswered;
        std::uint8_t senseKey;    // with the ATA status in descriptor sense; 0xFF: GOOD status
        std::uint8_t ataStatus;
        Geometry expected;
    } cases[] = {
        {"4 KiB physical", 0x6003, 0, true, 0xFF, 0, {0x3F, 100, 512, 4096, 1000, 16, 63}},
        {"plain", 0x4000, 0, true, 0xFF, 0, {0x3F, 100, 512, 512, 1000, 16, 63}},
        // Words 117-118 count 16-bit words: 2048 words are 4096 bytes.
        {"large logical sectors", 0x5001, 2048, true, 0xFF, 0, {0x3F, 100, 4096, 8192, 1000, 16, 63}},
        {"no identify", 0x4000, 0, false, 0xFF, 0, {0x39, 100, 0, 0, 1000, 16, 63}},
        {"registers returned", 0x6003, 0, true, 0x01, 0x50, {0x3F, 100, 512, 4096, 1000, 16, 63}},
        {"refused", 0x6003, 0, true, 0x05, 0x50, {0x39, 100, 0, 0, 1000, 16, 63}},
    };
    for (const auto& c : cases) {
        RootedMachine machine;
        SysfsBuilder& sysfs = machine.sysfs();
        const std::string block = sysfs.blockDevice(sysfs.scsiDevice(PCI + "/host0", 0, 1, "0", 1), "sdb", "100");
        auto target = machine.node("/dev/sdb", Emu::NodeKind::Block);
        // The kernel geometry gives 16 heads, 63 sectors and cylinders 0x03E8, or 1000. The 100
        // blocks match the sysfs size.
        target->onControl("HDIO_GETGEO", Emu::ControlReply{0, 0, {16, 63, 0xE8, 0x03}});
        if (c.identifyAnswered) {
            Bytes identify(512, 0);
            // Word 106 at bytes 212-213. 0x6003 marks several logical sectors per physical one,
            // 2^3 = 8, giving 4096 from 512. For 0x5001, words 117-118 set the logical size to
            // 2048 words (4096 bytes), and 2^1 gives 8192.
            identify[212] = static_cast<std::uint8_t>(c.word106);
            identify[213] = static_cast<std::uint8_t>(c.word106 >> 8);
            identify[234] = static_cast<std::uint8_t>(c.words117);
            identify[235] = static_cast<std::uint8_t>(c.words117 >> 8);
            Emu::ScsiReply reply = Data(identify);
            if (c.senseKey != 0xFF) {
                reply.status = 0x02;
                // Descriptor-format sense with an ATA status return descriptor places the ATA
                // status at byte 21. A recovered error with status 0x50 still yields the block
                // sizes. An illegal request clears them, giving 0x39 like an unanswered IDENTIFY.
                reply.sense = {0x72, c.senseKey, 0x00, 0x1D, 0, 0, 0, 14, 0x09, 0x0C};
                reply.sense.resize(22, 0);
                reply.sense[21] = c.ataStatus;
            }
            target->onScsi("", {0x85}, reply);
        }
        EXPECT_EQ(c.expected, Classify(addressRecord({{3, block}, {4, "/dev/sdb"}, {22, "SCSIPT"}}))) << c.name;
    }
}

TEST_F(StorageVolumesTest, VolumesThatCannotBeProbedHaveNoGeometry)
{
    const std::string block = Disk("sdb", 1, "", "");
    // With no node to open, no flag is set, but the classifier still reports success.
    EXPECT_EQ((Geometry{0, 0, 0, 0, 0, 0, 0}), Classify(addressRecord({{3, block}, {4, "/dev/sdb"}, {22, "RAID"}})));
    m_machine.node("/dev/sdb", Emu::NodeKind::Block);
    // The node exists but the sysfs path does not, which also leaves every flag clear.
    EXPECT_EQ((Geometry{0, 0, 0, 0, 0, 0, 0}), Classify(addressRecord({{3, PCI + "/nothing"}, {4, "/dev/sdb"}, {22, "RAID"}})));
}

} // namespace
