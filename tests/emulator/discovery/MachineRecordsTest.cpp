/*
 * Starts each bundled machine in an emulated server and checks what the boot and discovery calls
 * read from it. Demo and mixed cover the two boot paths: an EFI record versus a ROM boot table.
 * Large checks device counts on both controllers. Hostile checks that a full discovery pass
 * finishes and releases every handle. options builds the server settings shared by all four tests,
 * and discoverAdapters the adapter lists two of them walk.
 */
#include <gtest/gtest.h>

#include "emulator/server/ScopedEmulatedServer.h"
#include "sysmod/boot/BootOrder.h"
#include "sysmod/boot/BootRecordStore.h"
#include "sysmod/boot/BootUtils.h"
#include "sysmod/boot/EfiVariables.h"
#include "sysmod/discovery/PhysicalDeviceDiscovery.h"
#include "sysmod/discovery/StorageAdapterDiscovery.h"
#include "commands/transports/StorageAdapterIterator.h"
#include "sysmod/discovery/StorageVolumes.h"
#include "sysmod/discovery/LogicalDeviceEnumeration.h"

#include <algorithm>
#include <cstring>
#include <vector>

// What the other bundled machines give the operating-system layer: the boot records of demo
// and mixed, the counts of large, and hostile surviving a whole discovery.
namespace {

using namespace Interface::SysMod::Discovery;

Emu::ServerOptions options(const std::string& machine)
{
    Emu::ServerOptions o;
    o.machine = machine;
    // Only the hostile machine is started with hostile content allowed; the other three are loaded
    // without it.
    o.allowHostile = machine == "hostile";
    return o;
}

struct Adapters {
    Common::list<std::string> controllers, csmiHbas, nvmeDevices, otherAdapters;
};

Adapters discoverAdapters()
{
    Adapters a;
    StorageAdapterIterator::IteratorDiscoveryPredicate predicate;
    DiscoverStorageAdapters(a.controllers, a.csmiHbas, a.nvmeDevices, a.otherAdapters, predicate);
    return a;
}

TEST(MachineRecords, DemoKeepsItsRaidConfigurationInEfi)
{
    Emu::ScopedEmulatedServer server(options("demo"));
    ASSERT_TRUE(server.started()) << server.error();
    EXPECT_TRUE(Core::SysMod::IsEfiSystem());
    EXPECT_FALSE(Core::SysMod::BootUtils::IsRomInterfaceAvailable());
    unsigned char record[40];
    // The buffer is filled with 0xEE first, so a zero in the last byte shows the read wrote all 40
    // bytes and didn't just leave them.
    std::memset(record, 0xEE, sizeof record);
    std::int32_t length = 40;
    // length goes in as the room in the buffer and may be updated by the call.
    ASSERT_TRUE(Core::SysMod::ReadBootRecord("TVHRRAC", record, &length));
    EXPECT_EQ(1, record[0]);
    EXPECT_EQ(0, record[39]);
}

TEST(MachineRecords, MixedHasTheAgentLibraryAndABootTableInItsRom)
{
    Emu::ScopedEmulatedServer server(options("mixed"));
    ASSERT_TRUE(server.started()) << server.error();
    EXPECT_FALSE(Core::SysMod::IsEfiSystem());
    EXPECT_TRUE(Core::SysMod::BootUtils::IsRomInterfaceAvailable());
    // The table must be loaded before SystemIplTable and GetIplEntry are read; the entries are
    // checked by position 0 to 2.
    Core::SysMod::BootOrder::LoadSystemIplTable();
    const auto& table = Core::SysMod::BootOrder::SystemIplTable();
    ASSERT_EQ(3u, table.size());
    EXPECT_STREQ("ATTR_VALUE_BOOT_DEVICE_ORDER_HD", Core::SysMod::BootOrder::GetIplEntry(0).typeText.c_str());
    EXPECT_STREQ("Embedded RAID", Core::SysMod::BootOrder::GetIplEntry(0).description.c_str());
    EXPECT_STREQ("ATTR_VALUE_BOOT_DEVICE_ORDER_PXE", Core::SysMod::BootOrder::GetIplEntry(1).typeText.c_str());
    EXPECT_STREQ("ATTR_VALUE_BOOT_DEVICE_ORDER_TVXCONTROLLER", Core::SysMod::BootOrder::GetIplEntry(2).typeText.c_str());
    // Every handle opened while reading the ROM table must be closed again by the time the call
    // returns.
    EXPECT_EQ(0u, server->kernel().openHandles());
}

TEST(MachineRecords, LargeGivesEveryDeviceOfBothControllers)
{
    Emu::ScopedEmulatedServer server(options("large"));
    ASSERT_TRUE(server.started()) << server.error();
    const Adapters a = discoverAdapters();
    ASSERT_EQ(2u, a.controllers.size());
    // One controller has 11 logical drives, the other 40: past the 32 of the short replies.
    std::vector<unsigned> logicalDrives;
    for (const std::string& controller : a.controllers) {
        PhysicalDeviceMap devices;
        // 216 devices per controller is the sum of the three kinds checked below: 200 of kind 0
        // plus 8 of kind 5 plus 8 of kind 6.
        EXPECT_EQ(216, DiscoverUnmaskedPhysicalDevices(controller, devices));
        EXPECT_EQ(200u, devices[0].size());
        EXPECT_EQ(8u, devices[5].size());
        EXPECT_EQ(8u, devices[6].size());
        Common::list<std::string> external;
        Common::map<unsigned short, std::string> local;
        const unsigned found = DiscoverCISSLogicalDevices(controller, external, local);
        logicalDrives.push_back(found);
        Common::list<std::string> volumes;
        // Each logical drive found must also come back as one storage volume of the same
        // controller.
        EXPECT_EQ(static_cast<int>(found), DiscoverStorageVolumes(controller, volumes));
    }
    // Sorted because the controllers' order in the list is not promised; only the pair {11, 40}
    // is.
    std::sort(logicalDrives.begin(), logicalDrives.end());
    EXPECT_EQ((std::vector<unsigned>{11u, 40u}), logicalDrives);
    EXPECT_EQ(std::vector<std::string>(), server->strictProblems());
}

// Under the sanitizers this is the test that counts: odd strings, sysfs oddities, failing
// devices and a node that goes after discovery end in records or in nothing, never in a crash.
TEST(MachineRecords, HostileSurvivesAWholeDiscovery)
{
    Emu::ScopedEmulatedServer server(options("hostile"));
    ASSERT_TRUE(server.started()) << server.error();
    const Adapters a = discoverAdapters();
    EXPECT_EQ(1u, a.controllers.size());
    size_t volumes = 0;
    // Return values are ignored here; only surviving the calls, the handle count and a non-zero
    // volume total are checked.
    for (const auto* list : {&a.controllers, &a.csmiHbas, &a.nvmeDevices, &a.otherAdapters})
        for (const std::string& adapter : *list) {
            PhysicalDeviceMap devices;
            DiscoverUnmaskedPhysicalDevices(adapter, devices);
            Common::list<std::string> found;
            volumes += DiscoverStorageVolumes(adapter, found);
        }
    // Handles opened on nodes that fail or disappear must still be closed by the end of discovery.
    EXPECT_EQ(0u, server->kernel().openHandles());
    EXPECT_LT(0u, volumes);
}

} // namespace
