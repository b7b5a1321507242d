/*
 * Checks on the large test machine that controller replies outgrow their base structures. Each
 * reply is read once at the base size and again at the size its total-length field announces. The
 * extended device maps, which hold devices past the base structure's reach, must sit in the tail
 * beyond the base size. The fixture discovers storage adapters on construction and keeps the first
 * controller, and the second test counts the physical and logical devices that discovery finds
 * behind it.
 */
#include "ModelledMachine.h"
#include "SysmodSend.h"
#include "TestMachines.h"
#include "replies/ReplyBytes.h"

#include "sysmod/discovery/LogicalDeviceEnumeration.h"
#include "sysmod/discovery/PhysicalDeviceDiscovery.h"
#include "commands/transports/StorageAdapterIterator.h"

#include <gtest/gtest.h>

namespace {

using SysmodSend::Outcome;

bool bit(const std::vector<uint8_t>& map, size_t offset, unsigned number)
{
    // Bits count from the low bit of each byte, so device 199 is bit 7 of byte offset + 24.
    return (map.at(offset + number / 8) >> (number % 8)) & 1;
}

// A reply read as the size probe reads it: once with the structure's size, and again with the
// size its total-length member announces when that is larger.
Outcome probed(const std::string& controller, uint8_t opcode, uint32_t target, uint16_t index, uint32_t size,
               size_t lengthOffset, uint32_t& announced)
{
    Outcome out = SysmodSend::bmicRead(controller, opcode, target, index, size);
    announced = ReplyBytes::little(out.data, lengthOffset, 4);
    // Only a larger announcement causes the second read; otherwise the first reply is returned as
    // it is.
    return announced > size ? SysmodSend::bmicRead(controller, opcode, target, index, announced) : out;
}

struct LargeMachine : ::testing::Test {
    LargeMachine() : m(TestMachines::largeController())
    {
        Common::list<std::string> controllers, csmi, nvme, other;
        StorageAdapterIterator::IteratorDiscoveryPredicate predicate;
        Interface::SysMod::Discovery::DiscoverStorageAdapters(controllers, csmi, nvme, other, predicate);
        // With no controller found, controller stays empty, which the first test asserts against.
        if (!controllers.empty())
            controller = *controllers.begin();
    }
    ModelledMachine m;
    std::string controller;
};

TEST_F(LargeMachine, RepliesGrowAndAnnounceTheirSizeWithExtendedMapsAtTheTail)
{
    ASSERT_TRUE(m.ok()) << m.error();
    ASSERT_FALSE(controller.empty());
    const size_t map = 32; // 256 devices
    const struct {
        const char* what;
        uint8_t opcode;
        uint32_t target;
        uint16_t index;
        uint32_t size;
        size_t lengthOffset;
        // A two-byte little-endian field giving where in the reply the extended map begins.
        size_t mapOffsetField;
        unsigned number;       // a device the extended map holds
    } cases[] = {
        {"identify controller, drives present", 0x11, 0, 0, 512, 196, 162, 199},
        {"identify controller, non-disk devices", 0x11, 0, 0, 512, 196, 166, 207},
        {"logical drive configuration, members", 0x50, 0, 19, 1024, 256, 250, 199},
        {"logical drive configuration, spares", 0x50, 0, 19, 1024, 256, 252, 198},
        {"original configuration, members", 0x55, 0, 3, 1024, 256, 250, 150},
        {"bus parameters of box 7, its drives", 0x65, 6, 0, 1536, 412, 407, 160},
    };
    for (const auto& c : cases) {
        uint32_t announced = 0;
        const Outcome out = probed(controller, c.opcode, c.target, c.index, c.size, c.lengthOffset, announced);
        EXPECT_GT(announced, c.size) << c.what;
        ASSERT_EQ(announced, out.data.size()) << c.what;
        const uint32_t offset = ReplyBytes::little(out.data, c.mapOffsetField, 2);
        // The map must begin at or past the base size, in the grown tail, and its 32 bytes must
        // fit inside the announced length.
        ASSERT_GE(offset, c.size) << c.what;
        ASSERT_LE(offset + map, out.data.size()) << c.what;
        EXPECT_TRUE(bit(out.data, offset, c.number)) << c.what;
    }
    const Outcome identify = SysmodSend::bmicRead(controller, 0x11, 0, 0, 512);
    EXPECT_EQ(0xFF, identify.data[0]);
    EXPECT_EQ(20u, ReplyBytes::little(identify.data, 154, 2));
    EXPECT_EQ(64u, ReplyBytes::little(identify.data, 152, 2));
    EXPECT_EQ(256u, ReplyBytes::little(identify.data, 156, 2));
    EXPECT_EQ(8u, identify.data[160]);
    uint32_t announced = 0;
    for (const auto& ld : {std::make_pair(0x12, 1020u), std::make_pair(0x5D, 516u)}) {
        // The logical drive replies for index 7, with their length fields at 1020 and 516, must
        // also announce more than their base sizes.
        probed(controller, static_cast<uint8_t>(ld.first), 0, 7, ld.first == 0x12 ? 1536 : 1024, ld.second, announced);
        EXPECT_GT(announced, ld.first == 0x12 ? 1536u : 1024u) << ld.first;
    }
}

TEST_F(LargeMachine, DiscoveryFindsEveryDeviceAndLogicalDrive)
{
    ASSERT_TRUE(m.ok()) << m.error();
    PhysicalDeviceMap devices;
    // 216 unmasked physical devices and 20 logical drives are the counts expected on this machine,
    // and strictProblems must stay empty through both discoveries.
    EXPECT_EQ(216, DiscoverUnmaskedPhysicalDevices(controller, devices));
    Common::list<std::string> external;
    Common::map<unsigned short, std::string> local;
    EXPECT_EQ(20u, Interface::SysMod::Discovery::DiscoverCISSLogicalDevices(controller, external, local));
    EXPECT_EQ("", m.strictProblems());
}

} // namespace
