#pragma once

#include <cstdint>
#include <optional>
#include <string>

// What every pass-through path takes besides the request record (direction, CDB, data, sense,
// timeout: Interface::SysMod::Command::SCSIRequest, whose "out" fields the paths leave alone),
// and the one value each returns.

// Where a request goes on the node it was opened for: the route the access code names
// (field 20 of the address record) and the addresses that route reads. Built on the stack
// from strings that outlive the call.
struct PassThroughTarget {
    std::uint16_t accessCode;
    const std::string& address;       // field 21
    const std::string& parentAddress; // field 24: the aacraid controller's "SCSI:" address
};

// How one request through a pass-through path ended: the one value every path returns, as a
// pass-through object or a Status does in other storage tools. The data and the sense bytes
// themselves are in the buffers of the request the caller handed down; the send entry points
// copy the codes into the request's "out" fields.
struct PassThroughStatus {
    // The request reached the device and its completion came back. A request refused on the way
    // (an address the path cannot carry, a CSMI return code other than 0, a firmware that did not
    // run it) is not delivered, whatever code it leaves.
    bool delivered = false;
    // The error number of what failed below the device: the node's open, the ioctl, a host or
    // driver failure or time-out of SG_IO (EIO, ETIMEDOUT), a request the path cannot carry
    // (EINVAL, EOVERFLOW, ENOMEM); 0 when nothing did.
    std::uint32_t lowLevel = 0;
    // The device's status byte and the controller's completion status of a request it carried,
    // each where the path read one: a status the path did not read is absent, and the request
    // keeps what its field held.
    std::optional<std::uint8_t> scsiStatus;
    std::optional<std::uint16_t> commandStatus;
    std::uint32_t returnCode = 0;  // a CSMI request's return code
    std::uint32_t senseLength = 0; // sense bytes written into the request's sense buffer
    std::uint32_t transferred = 0; // data bytes the device says it moved; 0 where the path is not told
    std::uint32_t residual = 0;    // data-in bytes that did not arrive, as the driver reports them

    // Not delivered, for the error number given.
    static PassThroughStatus failure(std::uint32_t lowLevel)
    {
        PassThroughStatus status;
        status.lowLevel = lowLevel;
        return status;
    }
    // Delivered with no failure below the device and the device's status byte given.
    static PassThroughStatus completed(std::uint8_t scsiStatus)
    {
        PassThroughStatus status;
        status.delivered = true;
        status.scsiStatus = scsiStatus;
        return status;
    }
};

// The request's "out" fields from how its path ended: the low-level code, and the statuses the
// path read.
template <typename Request>
void KeepStatus(Request& request, const PassThroughStatus& status)
{
    request.lowLevelStatus = status.lowLevel;
    if (status.scsiStatus)
        request.scsiStatus = *status.scsiStatus;
    if (status.commandStatus)
        request.commandStatus = *status.commandStatus;
}
