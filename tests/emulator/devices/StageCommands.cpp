/*
 * Helpers that run adapter discovery and then replay the controller and enclosure requests the
 * program sends, each through SysmodSend so it reaches the emulated models. expectAnswered is the
 * one check applied to every reply, tagged with a label naming the request so a failure shows
 * which one.
 */
#include "StageCommands.h"

#include "commands/transports/StorageAdapterIterator.h"
#include "sysmod/discovery/StorageVolumes.h"

#include <gtest/gtest.h>

namespace StageCommands {

using namespace Interface::SysMod::Discovery;

Adapters discoverAdapters()
{
    Adapters a;
    StorageAdapterIterator::IteratorDiscoveryPredicate predicate;
    DiscoverStorageAdapters(a.controllers, a.csmiHbas, a.nvmeDevices, a.otherAdapters, predicate);
    return a;
}

// Counts the records discovered under `code`, giving 0 when discovery made no entry for it.
size_t listed(const PhysicalDeviceMap& map, unsigned short code)
{
    const auto found = map.find(code);
    return found != map.end() ? found->second.size() : 0;
}

void expectAnswered(const SysmodSend::Outcome& out, const std::string& what)
{
    EXPECT_TRUE(out.sent) << what;
    EXPECT_EQ(0, out.scsiStatus) << what;
    EXPECT_EQ(0, out.commandStatus) << what;
}

void sendControllerCommands(const std::string& controller, const PhysicalDeviceMap& devices,
                            const Common::map<unsigned short, std::string>& logicalDrives)
{
    const struct {
        uint8_t opcode;
        uint32_t length;
    } plain[] = {{0x11, 512}, {0x64, 512}, {0x66, 2048}, {0x73, 1044}};
    // These four opcodes go with target 0 and index 0, each read into a buffer of the paired
    // length.
    for (const auto& c : plain)
        expectAnswered(SysmodSend::bmicRead(controller, c.opcode, 0, 0, c.length), "opcode " + std::to_string(c.opcode));
    // Bus numbers 0 to 15 are all sent, whether or not the machine has devices on them.
    for (uint32_t bus = 0; bus < 16; ++bus)
        expectAnswered(SysmodSend::bmicRead(controller, 0x65, bus, 0, 1536), "bus " + std::to_string(bus));
    for (const auto& kind : devices)
        for (const std::string& record : kind.second) {
            // Field 19 is the device's number: its low byte moves to the top byte of target, and
            // bits 8-15 stay in place as the index, so 0x0104 gives target 0x04000000 and index
            // 0x0100.
            const unsigned number = static_cast<unsigned>(std::stoul(SysmodSend::fields(record)[19]));
            const uint32_t target = (number & 0xFF) << 24;
            const uint16_t index = static_cast<uint16_t>(number & 0xFF00);
            expectAnswered(SysmodSend::bmicRead(controller, 0x15, target, index, 2560), "identify " + record);
            expectAnswered(SysmodSend::bmicRead(controller, 0x92, target, index, 802), "special inquiry " + record);
        }
    // Each logical drive's number goes in the index argument, with target 0.
    for (const auto& ld : logicalDrives)
        for (const auto& command : {std::make_pair(0x50, 1024u), std::make_pair(0x55, 1024u), std::make_pair(0x12, 1536u),
                                    std::make_pair(0x5D, 1024u), std::make_pair(0x10, 512u)})
            expectAnswered(SysmodSend::bmicRead(controller, static_cast<uint8_t>(command.first), 0, ld.first, command.second),
                           "logical drive " + std::to_string(ld.first) + " opcode " + std::to_string(command.first));
}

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
    // In the ten-byte CDBs, bytes 6-8 hold the buffer length, so 0x00 0x01 0x00 is 256. The label
    // prints the opcode in decimal, so 0x3C shows as 60.
    for (const auto& c : commands)
        expectAnswered(SysmodSend::scsiRead(sep, c.first, c.second), "SEP command " + std::to_string(c.first[0]) + " to " + sep);
}

size_t classifyVolumes(const std::string& adapter)
{
    Common::list<std::string> volumes;
    DiscoverStorageVolumes(adapter, volumes);
    for (const std::string& v : volumes) {
        VolumeGeometry geometry;
        ClassifyStorageVolume(v, geometry);
        // Every volume must at least report its usable block count; the count returned does not
        // depend on these checks passing.
        EXPECT_NE(0, geometry.flags & VolumeGeometry::USABLE_BLOCKS) << v;
    }
    return volumes.size();
}

} // namespace StageCommands
