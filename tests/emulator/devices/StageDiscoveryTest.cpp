/*
 * Runs the program's discovery on the two test machines and checks the adapters, devices, logical
 * drives and volumes it finds against the machine text. It then sends every follow-up request
 * through StageCommands and requires strict mode to report nothing unanswered.
 */
#include "ModelledMachine.h"
#include "StageCommands.h"
#include "SysmodSend.h"
#include "TestMachines.h"

#include "sysmod/discovery/LogicalDeviceEnumeration.h"
#include "sysmod/discovery/PhysicalDeviceDiscovery.h"
#include "commands/transports/StorageAdapterIterator.h"
#include "sysmod/discovery/StorageVolumes.h"

#include <gtest/gtest.h>

namespace {

using namespace Interface::SysMod::Discovery;
using SysmodSend::Outcome;
using namespace StageCommands;

TEST(StageOneDiscovery, EveryDiscoveryRequestOfAControllerIsAnsweredFromTheModel)
{
    ModelledMachine m(TestMachines::oneController());
    ASSERT_TRUE(m.ok()) << m.error();
    const Adapters adapters = discoverAdapters();
    ASSERT_EQ(1u, adapters.controllers.size());
    const std::string controller = *adapters.controllers.begin();
    // Field 6 holds QVC0001, the controller serial from the machine text.
    const DeviceAddressFields c = SysmodSend::fields(controller);
    EXPECT_EQ("QVC0001", c[6]);
    EXPECT_EQ("3.4.20", c[13]);
    EXPECT_EQ("0000050000", c[15]);

    PhysicalDeviceMap devices;
    // Seven devices: the six drives d0 to d5 listed under code 0, and the enclosure processor
    // under code 6.
    EXPECT_EQ(7, DiscoverUnmaskedPhysicalDevices(controller, devices));
    EXPECT_EQ(6u, listed(devices, 0));
    EXPECT_EQ(1u, listed(devices, 6));

    Common::list<std::string> external;
    Common::map<unsigned short, std::string> local;
    EXPECT_EQ(1u, DiscoverCISSLogicalDevices(controller, external, local));
    EXPECT_EQ(1u, local.size());
    EXPECT_TRUE(external.empty());

    Common::list<std::string> volumes;
    ASSERT_EQ(1, DiscoverStorageVolumes(controller, volumes));
    const DeviceAddressFields v = SysmodSend::fields(*volumes.begin());
    // The logical drive's os block "sdb" appears here as /dev/sdb.
    EXPECT_EQ("/dev/sdb", v[4]);
    EXPECT_EQ("RAID", v[22]);
    EXPECT_EQ("QVC00010000", v[6]);
    VolumeGeometry geometry;
    ClassifyStorageVolume(*volumes.begin(), geometry);
    const uint16_t wanted = VolumeGeometry::USABLE_BLOCKS | VolumeGeometry::BLOCK_SIZE | VolumeGeometry::NATIVE_BLOCK_SIZE |
                            VolumeGeometry::CYLINDERS | VolumeGeometry::HEADS | VolumeGeometry::SECTORS;
    EXPECT_EQ(wanted, geometry.flags & wanted);

    // With discovery done, the remaining controller and SEP requests are sent, so strict mode can
    // flag any that a model cannot answer.
    sendControllerCommands(controller, devices, local);
    sendSepCommands(*devices[6].begin());
    EXPECT_EQ("", m.strictProblems());
}

TEST(StageOneDiscovery, TheOtherAdapterKindsAreAnsweredFromTheirModels)
{
    ModelledMachine m(TestMachines::otherAdapters());
    ASSERT_TRUE(m.ok()) << m.error();
    const Adapters adapters = discoverAdapters();
    // Both RAID controllers, c0 and c1, come back as controllers.
    ASSERT_EQ(2u, adapters.controllers.size());
    ASSERT_EQ(1u, adapters.csmiHbas.size());
    ASSERT_EQ(1u, adapters.nvmeDevices.size());
    // The plain disks' adapter, as a PCI function and as a SCSI host no PCI adapter explains.
    ASSERT_EQ(2u, adapters.otherAdapters.size());

    for (const std::string& controller : adapters.controllers) {
        PhysicalDeviceMap devices;
        DiscoverUnmaskedPhysicalDevices(controller, devices);
        Common::list<std::string> external;
        Common::map<unsigned short, std::string> local;
        DiscoverCISSLogicalDevices(controller, external, local);
        // Field 11 is compared with the driver name; only c0 uses tciss, so only it expects a
        // second drive and entries under codes 1 and 7.
        const bool legacy = SysmodSend::fields(controller)[11] == "tciss";
        EXPECT_EQ(legacy ? 2u : 1u, listed(devices, 0)) << controller;
        EXPECT_EQ(legacy ? 1u : 0u, listed(devices, 1)) << controller;
        EXPECT_EQ(legacy ? 1u : 0u, listed(devices, 7)) << controller;
        EXPECT_EQ(1u, local.size()) << controller;
        EXPECT_EQ(legacy ? 1u : 0u, external.size()) << controller;
        sendControllerCommands(controller, devices, local);
        // devices[7] is non-empty only on the legacy controller, as checked above.
        if (legacy)
            expectAnswered(SysmodSend::scsiRead(*devices[7].begin(), {0x12, 0x01, 0x83, 0x00, 0x9D, 0x00}, 157),
                           "external controller identification");
        EXPECT_EQ(1u, classifyVolumes(controller)) << controller;
    }

    PhysicalDeviceMap fabric;
    // The CSMI adapter's four drives, d10 to d13, are listed under code 0 whether they are
    // attached directly or through the expanders.
    DiscoverUnmaskedPhysicalDevices(*adapters.csmiHbas.begin(), fabric);
    EXPECT_EQ(4u, listed(fabric, 0));
    EXPECT_EQ(1u, listed(fabric, 1));
    EXPECT_EQ(1u, listed(fabric, 6));
    EXPECT_EQ(2u, listed(fabric, 5));
    EXPECT_EQ(1u, classifyVolumes(*adapters.nvmeDevices.begin()));
    // Only the first of the two other adapters is classified.
    EXPECT_EQ(1u, classifyVolumes(*adapters.otherAdapters.begin()));
    EXPECT_EQ("", m.strictProblems());
}

} // namespace
