#pragma once

#include "emulator/devices/ControllerModel.h"
#include "emulator/replies/BmicReply.h"

#include <cstdint>
#include <vector>

// What a controller answers to the controller information read, from its model's information
// (Model::ControllerInfo), its cache and its ports. The identify, parameter and subsystem replies
// are built elsewhere and gain these members here.
namespace Emu {

void describeControllerInfo(BmicReply& identify, const ControllerModel& controller);       // 0x11
void describeControllerSettings(BmicReply& parameters, const ControllerModel& controller);  // 0x64
void describeSubsystemInfo(BmicReply& subsystem, const ControllerModel& controller);        // 0x66

BmicReply cacheRamInfoReply(const ControllerModel& controller);                             // 0xC1 page 3
BmicReply totalBoardPowerReply(const ControllerModel& controller);                          // 0xED
// 0x1E: false for a page the controller does not answer (encryption not supported included).
bool encryptionPageReply(const ControllerModel& controller, uint32_t page, std::vector<uint8_t>& bytes);

} // namespace Emu
