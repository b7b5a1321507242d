#pragma once

#include <cstdint>

namespace Interface {
namespace SysMod {
namespace Command {

// How one command ended, as one value: the route hands it up from the request the pass-through
// completed (or the reply cache answered), the command keeps it, and the operation that reports
// a failure publishes it. A request that did not reach the device says why in lowLevel (the
// error number of the node, the ioctl or the transport); one that did carries the controller's
// command status, the device's SCSI status and its sense key, ASC and ASCQ.
struct CompletionStatus {
    bool delivered = false;
    std::uint32_t lowLevel = 0;
    std::uint16_t commandStatus = 0;
    std::uint8_t scsiStatus = 0;
    std::uint8_t senseKey = 0;
    std::uint8_t asc = 0;
    std::uint8_t ascq = 0;
    std::uint8_t senseSpecific[3] = {};

    // Delivered, and the device's status byte says nothing went wrong.
    bool deliveredCleanly() const { return delivered && scsiStatus == 0; }
};

} // namespace Command
} // namespace SysMod
} // namespace Interface
