#pragma once

#include "emulator/kernel/DeviceRequests.h"
#include "emulator/machine/Model.h"

#include <string>
#include <vector>

namespace Emu {

// One call as the fault rules see it: the operation, the node, the names of the devices it
// reaches ("c0", "c0/pd:5", "d3", "h0/sas:3A5E...") and, for an ioctl that reached a device,
// the decoded request.
struct FaultEvent {
    std::string op;               // "open", "ioctl", "read"
    std::string node;
    unsigned long request = 0;
    std::vector<std::string> devices;
    const ScsiRequest* scsi = nullptr;
    const ControlRequest* control = nullptr;
    const SmpRequest* smp = nullptr;
    const NvmeRequest* nvme = nullptr;
};

// Whether the call is one the match describes; every criterion the match gives must hold.
bool faultMatches(const Model::FaultMatch& match, const FaultEvent& event);

} // namespace Emu
