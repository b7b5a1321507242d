#pragma once

#include "emulator/devices/ControllerModel.h"
#include "emulator/replies/BmicReply.h"

#include <cstdint>
#include <vector>

// What the controller tells of its logical drives beyond their members: where each lies on its
// member drives, how it is laid out and cached, how far its rebuild or expansion has come, and
// what its member drives report about themselves for it.
namespace Emu {

struct VolumePlacement {
    uint32_t driveBlockSize = 512; // bytes per block of the member drives
    uint64_t offset = 0;           // data offset, in member-drive blocks
    uint64_t blocksPerDrive = 0;
    unsigned dataDrives = 1;       // members that hold data rather than parity or copies
};

// The placement of logical drive `number`; logical drives of one array are packed in model
// order, each on its alignment, unless the model places one itself.
VolumePlacement placementOf(const ControllerModel& controller, unsigned number);

// The drives whose rebuild the status of logical drive `number` reports (the replacement drive
// or the spare taking a failed drive's place), and the one being rebuilt now.
std::vector<unsigned> drivesBeingRebuilt(const ControllerModel& controller, unsigned number);

// The members that the status of logical drive `number` names failed: failed drives, and those the
// model says it lists although they work.
std::vector<unsigned> failedMembers(const ControllerModel& controller, const LogicalDriveInfo& ld);

// 0x50 and 0x55: placement, alignment, geometry, parity layout, split-mirror and cache fields.
void setConfigurationDetails(BmicReply& reply, const ControllerModel& controller, unsigned number);
// 0x12: progress, the drives being rebuilt and their percentages, and the drives the status
// names failed.
void setStatusDetails(BmicReply& reply, const ControllerModel& controller, unsigned number);
// 0x15 of a drive: present, its reserved blocks, and its block sizes as the drive has them.
void setMemberDriveDetails(BmicReply& reply, const Model::Drive& drive);

} // namespace Emu
