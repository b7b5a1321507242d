#pragma once

#include "emulator/devices/BmicTable.h"
#include "emulator/devices/ControllerModel.h"
#include "emulator/replies/BmicReply.h"

// The replies of a controller's commands, built from its model.
namespace Emu {

// A drive map's first 32 drives, as the 4-byte form of replies, and its first 128 drives, as the
// 16-byte form.
inline uint32_t mapWord(const std::vector<uint8_t>& map)
{
    uint32_t word = 0;
    for (size_t i = 0; i < 4 && i < map.size(); ++i)
        word |= static_cast<uint32_t>(map[i]) << (8 * i);
    return word;
}
inline std::vector<uint8_t> map16(const std::vector<uint8_t>& map)
{
    return std::vector<uint8_t>(map.begin(), map.begin() + (map.size() < 16 ? map.size() : 16));
}

// The connection number of a port: internal ports, then external ones, at most eight of each
// counted; -1 for a port the controller does not number.
int portConnection(const Model::Controller& controller, const std::string& port);
// The identify reply's connector numbers of the drive's phys; its active spare map and the
// drives the spares replace in a logical drive's status.
void setConnectorInfo(BmicReply& reply, const ControllerModel& controller, const PhysicalDevice& device,
                      const std::string& port);
void setSpareReplacements(BmicReply& reply, const ControllerModel& controller, const LogicalDriveInfo& ld,
                          const std::vector<unsigned>& activeSpares, const std::vector<unsigned>& failed);

// The board as the controller's firmware reports it (its PCI subsystem unless the machine gives
// another): the subsystem device in the upper half.
uint32_t reportedBoardId(const ControllerModel& controller);
BmicReply identifyControllerReply(const ControllerModel& controller);              // 0x11
BmicReply controllerParametersReply(const ControllerModel& controller);            // 0x64
BmicReply subsystemParametersReply(const ControllerModel& controller);             // 0x66
// 0x65: false when no enclosure box sits on the bus (the reply is then all zero).
bool busParametersReply(const ControllerModel& controller, unsigned bus, BmicReply& reply);
BmicReply identifyLogicalDriveReply(const ControllerModel& controller, unsigned number);  // 0x10
BmicReply logicalDriveConfigReply(const ControllerModel& controller, unsigned number);    // 0x50, 0x55
// 0x12; a restored logical drive reads OK and names no failed drive (LogicalDriveState.h).
BmicReply logicalDriveStatusReply(const ControllerModel& controller, unsigned number, bool restored = false);
BmicReply mirrorPairReply(const ControllerModel& controller, unsigned number);            // 0x5D
BmicReply physicalDeviceReply(const ControllerModel& controller, const PhysicalDevice& device); // 0x15
BmicReply specialInquiryReply(const PhysicalDevice& device);                               // 0x92
// The controller keeps at most this many licence keys; the key records reply holds that many.
const size_t LICENCE_KEY_SLOTS = 8;
BmicReply keyRecordsReply(const ControllerModel& controller);                              // 0x73
BmicReply localNvramReply(const ControllerModel& controller, bool large);                 // 0x43
BmicReply cacheConfigStatusReply(const ControllerModel& controller);                       // 0xC1 page 0
BmicReply expansionAbilityReply(const ControllerModel& controller);                        // 0x59
BmicReply eraseStateReply(const ControllerModel& controller);                              // 0xE5
BmicReply surfaceStatusReply(const ControllerModel& controller);                           // 0x70
BmicReply mnpStatusReply(const ControllerModel& controller);                               // 0x72
BmicReply powerModeReply(const ControllerModel& controller);                               // 0xEE

// The answer of a sense command about one drive, the device the request numbers: the page built
// for that drive, or command status 4 when the number names no drive; false (unhandled) for a
// write.
bool senseDrivePage(const ControllerModel& controller, const BmicCall& call, ScsiReply& reply,
                    BmicReply (*page)(const Model::Drive&));

} // namespace Emu
