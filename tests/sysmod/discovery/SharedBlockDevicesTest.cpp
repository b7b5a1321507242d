// Volume discovery over one shared reading of /sys/block: the same volumes for every adapter
// as a reading of its own, and nothing of the shared reading left once the last scope ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/RootedMachine.h"
#include "support/SysfsBuilder.h"
#include "sysmod/discovery/BlockDevices.h"
#include "sysmod/discovery/StorageVolumes.h"
#include "sysmod/requests/DeviceAddress.h"
#include "tests/sysmod/AddressRecord.h"

namespace {

using namespace Interface::SysMod::Discovery;

// The PCI directories of three adapters; the third holds a volume in the tciss layout.
const std::string FIRST = SysfsBuilder::pciDirectory("0000:05:00.0");
const std::string SECOND = SysfsBuilder::pciDirectory("0000:06:00.0");
const std::string LEGACY = SysfsBuilder::pciDirectory("0000:07:00.0");

std::string Adapter(const std::string& pci, const std::string& driver)
{
    // An array-controller adapter address carrying the PCI directory and driver that discovery is
    // given.
    return addressRecord({{2, "010400"}, {3, pci}, {11, driver}, {23, "ARRAY_CONTROLLER"}});
}

// The file system lists a folder in an order of its own.
std::vector<std::string> Sorted(std::vector<std::string> nodes)
{
    std::sort(nodes.begin(), nodes.end());
    return nodes;
}

class SharedBlockDevicesTest : public ::testing::Test {
protected:
    // Two disks under FIRST, one under SECOND, a tciss volume under LEGACY with its node in
    // /dev/tciss, and a loop device linked from /sys/block that lies below no adapter.
    void SetUp() override
    {
        Disk(FIRST, 0, "sdb");
        Disk(FIRST, 1, "sdc");
        Disk(SECOND, 0, "sdd");
        m_machine.tree().directory(LEGACY + "/tciss0/c0d1");
        m_sysfs.blockDevice(LEGACY + "/tciss0/c0d1", "tciss!c0d1", "5000");
        m_machine.node("/dev/tciss/c0d1", Emu::NodeKind::Block);
        m_machine.tree().file("/sys/devices/virtual/block/loop0/size", "100\n").link("/sys/block/loop0",
                                                                                     "../devices/virtual/block/loop0");
    }
    void TearDown() override { s_PartitionMountMap.clear(); }

    void Disk(const std::string& pci, unsigned lun, const std::string& name)
    {
        // Each LUN gets its own host directory under the PCI directory, a SCSI device, a block
        // device of size 100 and a /dev node.
        m_sysfs.blockDevice(m_sysfs.scsiDevice(pci + "/host" + std::to_string(lun), 0, lun, "0", lun), name, "100");
        m_machine.node("/dev/" + name, Emu::NodeKind::Block);
    }

    std::vector<std::string> Nodes(const std::string& adapter)
    {
        Common::list<std::string> volumes;
        const int count = DiscoverStorageVolumes(adapter, volumes);
        std::vector<std::string> nodes;
        for (const std::string& volume : volumes)
            nodes.push_back(DeviceAddress::GetField(volume, DeviceAddress::FIELD_NODE));
        // The count returned must match the volumes listed; the nodes keep the order discovery
        // gave them in.
        EXPECT_EQ(static_cast<int>(nodes.size()), count);
        return nodes;
    }

    RootedMachine m_machine;
    SysfsBuilder& m_sysfs = m_machine.sysfs();
};

TEST_F(SharedBlockDevicesTest, EachAdapterFindsTheVolumesItFindsAlone)
{
    const struct {
        const char* name;
        std::string adapter;
        std::vector<std::string> nodes;
    } cases[] = {
        {"first", Adapter(FIRST, "qvra"), {"/dev/sdb", "/dev/sdc"}},
        {"second", Adapter(SECOND, "qvra"), {"/dev/sdd"}},
        {"legacy driver, its own names only", Adapter(LEGACY, "tciss"), {"/dev/tciss/c0d1"}},
        {"no device below", Adapter(SysfsBuilder::pciDirectory("0000:08:00.0"), "qvra"), {}},
    };
    // Results found without a shared reading are the baseline and are compared unsorted, so the
    // shared reading must also give the same order.
    std::vector<std::vector<std::string>> alone;
    for (const auto& c : cases) {
        alone.push_back(Nodes(c.adapter));
        EXPECT_EQ(c.nodes, Sorted(alone.back())) << c.name;
    }
    // While this object lives, discovery uses one reading of /sys/block for every adapter; two
    // rounds check that the reused reading gives the same answer.
    const SharedBlockDevices shared;
    for (int round = 0; round < 2; ++round) {
        for (size_t i = 0; i < alone.size(); ++i)
            EXPECT_EQ(alone[i], Nodes(cases[i].adapter)) << cases[i].name << ", round " << round;
    }
}

// Within the scope the reading stands; after the last one ends, a new block device is seen.
TEST_F(SharedBlockDevicesTest, TheSharedReadingEndsWithTheLastScope)
{
    const std::string adapter = Adapter(FIRST, "qvra");
    {
        const SharedBlockDevices outer;
        EXPECT_EQ((std::vector<std::string>{"/dev/sdb", "/dev/sdc"}), Sorted(Nodes(adapter)));
        {
            const SharedBlockDevices inner;
            // Added while the outer reading still stands, so it is not seen until the outer scope
            // also ends.
            Disk(FIRST, 2, "sde");
        }
        EXPECT_EQ((std::vector<std::string>{"/dev/sdb", "/dev/sdc"}), Sorted(Nodes(adapter))) << "after the inner scope";
    }
    // With no scope left, discovery reads /sys/block again and finds sde.
    EXPECT_EQ((std::vector<std::string>{"/dev/sdb", "/dev/sdc", "/dev/sde"}), Sorted(Nodes(adapter)));
    const SharedBlockDevices again;
    // A new scope takes a new reading, which includes sde.
    EXPECT_EQ((std::vector<std::string>{"/dev/sdb", "/dev/sdc", "/dev/sde"}), Sorted(Nodes(adapter)));
}

} // namespace
