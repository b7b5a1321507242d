#pragma once

#include "emulator/kernel/DeviceRequests.h"

#include <cstdint>
#include <vector>

namespace Emu {

// What stands behind a node: a controller with its devices, an adapter, a disk, the memory
// of the machine. A driver decodes the caller's block and asks the node's target; a target
// that returns false has not handled the request, which the kernel then logs as unhandled
// and answers as a device would. Calls come with the kernel's lock held.
class Target {
public:
    virtual ~Target() = default;

    virtual bool scsi(const ScsiRequest&, ScsiReply&) { return false; }
    virtual bool control(const ControlRequest&, ControlReply&) { return false; }
    virtual bool smp(const SmpRequest&, SmpReply&) { return false; }
    virtual bool nvme(const NvmeRequest&, NvmeReply&) { return false; }
    // Physical memory: true with exactly length bytes, or false.
    virtual bool memory(uint64_t, size_t, std::vector<uint8_t>&) { return false; }
};

} // namespace Emu
