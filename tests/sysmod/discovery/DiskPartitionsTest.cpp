/*
 * Checks partition discovery for one storage volume against a sysfs tree built inside a rooted
 * machine. Each test adds a block device and its partitions, then fills the shared mount map
 * s_PartitionMountMap, which is keyed by /dev node. It passes a volume address to Found, which
 * runs DiscoverDiskPartitions and turns the records into Expected values sorted by partition
 * number. The map is global, so the fixture clears it before and after every test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/RootedMachine.h"
#include "support/SysfsBuilder.h"
#include "sysmod/requests/DeviceAddress.h"
#include "tests/sysmod/AddressRecord.h"
#include "sysmod/discovery/StorageVolumes.h"

namespace {

using namespace Interface::SysMod::Discovery;

// A comparable copy of a record's number, start, size and mount text, with start and size as the
// sysfs files give them.
struct Expected {
    std::uint32_t number;
    std::uint64_t start, size;
    std::string mounts;
};

std::string Volume(const std::string& path, const std::string& node, const std::string& driver)
{
    return addressRecord({{DeviceAddress::FIELD_SYSFS_PATH, path}, {DeviceAddress::FIELD_NODE, node},
                          {DeviceAddress::FIELD_DRIVER, driver}});
}

std::vector<Expected> Found(const std::string& volume)
{
    Common::list<DiskPartitionRecord> records;
    records.push_back(DiskPartitionRecord()); // emptied first
    const int count = DiscoverDiskPartitions(volume, records);
    std::vector<Expected> found;
    for (const DiskPartitionRecord& r : records) {
        // Every record in these trees reports an UNKNOWN partition table type.
        EXPECT_EQ("UNKNOWN", r.partitionTableType);
        found.push_back({r.number, r.start, r.size, r.mountPoints});
    }
    // The returned count must match the records left in the list, so the seeded default record
    // must be gone by now.
    EXPECT_EQ(static_cast<int>(found.size()), count);
    // Sorted by number so the comparison does not depend on the order in which discovery found the
    // partitions.
    std::sort(found.begin(), found.end(), [](const Expected& a, const Expected& b) { return a.number < b.number; });
    return found;
}

bool operator==(const Expected& a, const Expected& b)
{
    return a.number == b.number && a.start == b.start && a.size == b.size && a.mounts == b.mounts;
}

class DiskPartitionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        s_PartitionMountMap.clear();
        m_pci = m_sysfs.pciDevice(SysfsBuilder::PciDevice());
    }
    void TearDown() override { s_PartitionMountMap.clear(); }

    RootedMachine m_machine;
    SysfsBuilder& m_sysfs = m_machine.sysfs();
    std::string m_pci;
};

TEST_F(DiskPartitionsTest, OnlyMountedAndSwapPartitionsAreListed)
{
    const std::string sdb = m_sysfs.blockDevice(m_pci, "sdb", "8000");
    m_sysfs.partition(sdb, "sdb1", "2048", "1000");
    m_sysfs.partition(sdb, "sdb2", "4096", "500");
    m_sysfs.partition(sdb, "sdb3", "8192", "100");
    s_PartitionMountMap["/dev/sdb1"] = "/data,/backup";
    s_PartitionMountMap["/dev/sdb2"] = "swap";
    // A mount of another disk's partition must not be credited to sdb.
    s_PartitionMountMap["/dev/sdc1"] = "/other";
    const std::vector<Expected> expected = {{1, 2048, 1000, "/data,/backup"}, {2, 4096, 500, "swap"}};
    EXPECT_EQ(expected, Found(Volume(sdb, "/dev/sdb", "qvra")));

    // Mapping the whole-disk node adds a record numbered 0, starting at 0 with the disk's full
    // size of 8000, which sorts first.
    s_PartitionMountMap["/dev/sdb"] = "/whole";
    EXPECT_EQ(3u, Found(Volume(sdb, "/dev/sdb", "qvra")).size());
    EXPECT_EQ((Expected{0, 0, 8000, "/whole"}), Found(Volume(sdb, "/dev/sdb", "qvra")).front());
}

TEST_F(DiskPartitionsTest, LegacyVolumesNameTheirPartitionsWithAP)
{
    const std::string volume = m_sysfs.blockDevice(m_pci, "tciss!c0d0", "8000");
    m_sysfs.partition(volume, "tciss!c0d0p2", "63", "7000");
    // Created after p2 and never mounted, so only p2 is expected.
    m_sysfs.partition(volume, "tciss!c0d0p1", "0", "63");
    s_PartitionMountMap["/dev/tciss/c0d0p2"] = "/";
    const std::vector<Expected> expected = {{2, 63, 7000, "/"}};
    EXPECT_EQ(expected, Found(Volume(volume, "/dev/tciss/c0d0", "tciss")));
}

TEST_F(DiskPartitionsTest, OlderLayoutsLinkTheBlockDirectory)
{
    const std::string sdc = m_sysfs.blockDevice(m_pci, "sdc", "100");
    m_sysfs.partition(sdc, "sdc1", "1", "99");
    // The volume's sysfs path is device9, which reaches the disk only through a link named
    // block:sdc.
    m_machine.tree().link(m_pci + "/device9/block:sdc", sdc);
    s_PartitionMountMap["/dev/sdc1"] = "/srv";
    const std::vector<Expected> expected = {{1, 1, 99, "/srv"}};
    EXPECT_EQ(expected, Found(Volume(m_pci + "/device9", "/dev/sdc", "qvra")));
}

TEST_F(DiskPartitionsTest, NothingMountedGivesNoRecord)
{
    const std::string sdb = m_sysfs.blockDevice(m_pci, "sdb", "8000");
    m_sysfs.partition(sdb, "sdb1", "2048", "1000");
    EXPECT_TRUE(Found(Volume(sdb, "/dev/sdb", "qvra")).empty());
}

} // namespace
