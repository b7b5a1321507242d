#include "ModelledMachine.h"
#include "SysmodSend.h"
#include "TestMachines.h"

#include "sysmod/LogicalDeviceEnumeration.h"
#include "sysmod/PhysicalDeviceDiscovery.h"
#include "sysmod/StorageAdapterIterator.h"
#include "sysmod/StorageVolumes.h"

#include <gtest/gtest.h>

namespace {

using namespace Interface::SysMod::Discovery;
using SysmodSend::Outcome;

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

size_t listed(const PhysicalDeviceMap& map, unsigned short code)
{
    const auto found = map.find(code);
    return found != map.end() ? found->second.size() : 0;
}

void expectAnswered(const Outcome& out, const std::string& what)
{
    EXPECT_TRUE(out.sent) << what;
    EXPECT_EQ(0, out.scsiStatus) << what;
    EXPECT_EQ(0, out.commandStatus) << what;
}

// The controller commands of discovery and the first report, as their senders address them.
void sendControllerCommands(const std::string& controller, const PhysicalDeviceMap& devices)
{
    const struct {
        uint8_t opcode;
        uint32_t length;
    } plain[] = {{0x11, 512}, {0x64, 512}, {0x66, 2048}, {0x73, 1044}};
    for (const auto& c : plain)
        expectAnswered(SysmodSend::bmicRead(controller, c.opcode, 0, 0, c.length), "opcode " + std::to_string(c.opcode));
    for (uint32_t bus = 0; bus < 16; ++bus)
        expectAnswered(SysmodSend::bmicRead(controller, 0x65, bus, 0, 1536), "bus " + std::to_string(bus));
    for (const auto& kind : devices)
        for (const std::string& record : kind.second) {
            const unsigned number = static_cast<unsigned>(std::stoul(SysmodSend::fields(record)[19]));
            const uint32_t target = (number & 0xFF) << 24;
            const uint16_t index = static_cast<uint16_t>(number & 0xFF00);
            expectAnswered(SysmodSend::bmicRead(controller, 0x15, target, index, 2560), "identify " + record);
            expectAnswered(SysmodSend::bmicRead(controller, 0x92, target, index, 802), "special inquiry " + record);
        }
    for (const auto& ld : {std::make_pair(0x50, 1024u), std::make_pair(0x55, 1024u), std::make_pair(0x12, 1536u),
                           std::make_pair(0x5D, 1024u), std::make_pair(0x10, 512u)})
        expectAnswered(SysmodSend::bmicRead(controller, static_cast<uint8_t>(ld.first), 0, 0, ld.second),
                       "logical drive opcode " + std::to_string(ld.first));
}

// The SCSI commands discovery sends to an enclosure processor through the controller.
void sendSepCommands(const std::string& sep)
{
    const std::vector<std::pair<std::vector<uint8_t>, uint32_t>> commands = {
        {{0x12, 0x00, 0x00, 0x00, 0x60, 0x00}, 96},
        {{0x12, 0x01, 0x80, 0x00, 0xFF, 0x00}, 255},
        {{0x12, 0x01, 0x83, 0x00, 0x9D, 0x00}, 157},
        {{0x1C, 0x01, 0x01, 0x04, 0x0C, 0x00}, 1036},
        {{0x1C, 0x01, 0x07, 0x04, 0x08, 0x00}, 1032},
        {{0x3C, 0x01, 0xD0, 0x00, 0x00, 0x00, 0x00, 0x00, 0xA4, 0x00}, 164},
        {{0x3C, 0x01, 0xD0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x18, 0x00}, 24},
        {{0x3C, 0x01, 0x20, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00}, 256},
        {{0x3C, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00}, 256},
    };
    for (const auto& c : commands)
        expectAnswered(SysmodSend::scsiRead(sep, c.first, c.second), "SEP command " + std::to_string(c.first[0]));
}

TEST(StageOneDiscovery, EveryDiscoveryRequestOfAControllerIsAnsweredFromTheModel)
{
    ModelledMachine m(TestMachines::oneController());
    ASSERT_TRUE(m.ok()) << m.error();
    const Adapters adapters = discoverAdapters();
    ASSERT_EQ(1u, adapters.controllers.size());
    const std::string controller = *adapters.controllers.begin();
    const DeviceAddressFields c = SysmodSend::fields(controller);
    EXPECT_EQ("QVC0001", c[6]);
    EXPECT_EQ("3.4.20", c[13]);
    EXPECT_EQ("0000050000", c[15]);

    PhysicalDeviceMap devices;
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
    EXPECT_EQ("/dev/sdb", v[4]);
    EXPECT_EQ("RAID", v[22]);
    EXPECT_EQ("QVC00010000", v[6]);
    VolumeGeometry geometry;
    ClassifyStorageVolume(*volumes.begin(), geometry);
    const uint16_t wanted = VolumeGeometry::USABLE_BLOCKS | VolumeGeometry::BLOCK_SIZE | VolumeGeometry::NATIVE_BLOCK_SIZE |
                            VolumeGeometry::CYLINDERS | VolumeGeometry::HEADS | VolumeGeometry::SECTORS;
    EXPECT_EQ(wanted, geometry.flags & wanted);

    sendControllerCommands(controller, devices);
    sendSepCommands(*devices[6].begin());
    EXPECT_EQ("", m.strictProblems());
}

} // namespace

namespace {

// Volumes of an adapter, each classified.
size_t classifyVolumes(const std::string& adapter)
{
    Common::list<std::string> volumes;
    DiscoverStorageVolumes(adapter, volumes);
    for (const std::string& v : volumes) {
        VolumeGeometry geometry;
        ClassifyStorageVolume(v, geometry);
        EXPECT_NE(0, geometry.flags & VolumeGeometry::USABLE_BLOCKS) << v;
    }
    return volumes.size();
}

TEST(StageOneDiscovery, TheOtherAdapterKindsAreAnsweredFromTheirModels)
{
    ModelledMachine m(TestMachines::otherAdapters());
    ASSERT_TRUE(m.ok()) << m.error();
    const Adapters adapters = discoverAdapters();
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
        const bool legacy = SysmodSend::fields(controller)[11] == "tciss";
        EXPECT_EQ(legacy ? 2u : 1u, listed(devices, 0)) << controller;
        EXPECT_EQ(legacy ? 1u : 0u, listed(devices, 1)) << controller;
        EXPECT_EQ(legacy ? 1u : 0u, listed(devices, 7)) << controller;
        EXPECT_EQ(1u, local.size()) << controller;
        EXPECT_EQ(legacy ? 1u : 0u, external.size()) << controller;
        sendControllerCommands(controller, devices);
        if (legacy)
            expectAnswered(SysmodSend::scsiRead(*devices[7].begin(), {0x12, 0x01, 0x83, 0x00, 0x9D, 0x00}, 157),
                           "external controller identification");
        EXPECT_EQ(1u, classifyVolumes(controller)) << controller;
    }

    PhysicalDeviceMap fabric;
    DiscoverUnmaskedPhysicalDevices(*adapters.csmiHbas.begin(), fabric);
    EXPECT_EQ(4u, listed(fabric, 0));
    EXPECT_EQ(1u, listed(fabric, 1));
    EXPECT_EQ(1u, listed(fabric, 6));
    EXPECT_EQ(2u, listed(fabric, 5));
    EXPECT_EQ(1u, classifyVolumes(*adapters.nvmeDevices.begin()));
    EXPECT_EQ(1u, classifyVolumes(*adapters.otherAdapters.begin()));
    EXPECT_EQ("", m.strictProblems());
}

} // namespace
