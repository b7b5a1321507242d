#pragma once

#include "commands/SCSIStatus.h"
#include "core/OperationReturn.h"

#include <cstdint>

namespace Operations {

// The low-level status published for a send that failed without any status of its own (no
// transport code, no command or SCSI status): it did not reach the device in any way the
// result could otherwise tell.
constexpr std::int32_t UNREPORTED_SEND_FAILURE = -1;

// Publishes the completion status of a command that failed on the result: the low-level status
// when the command did not reach the device, else the command status, SCSI status, sense key,
// ASC and ASCQ, each in decimal; then the status text that the status reads as. Returns whether
// that text is the success status.
bool reportCommandFailure(const SCSIStatus& status, Core::OperationReturn& result);

// Runs a controller or SCSI command on the device's transport, so that a failure reads the same
// in every operation's result. Sends nothing once the result holds a failure (and returns true:
// nothing failed here). False exactly when this call sent the command and it failed; a reply may
// be read only after true on a result that was a success on entry.
template <class Command, class Dev>
bool executeAndReport(Command& command, Dev& device, Core::OperationReturn& result)
{
    if (!result.IsSuccess())
        return true;
    if (command.execute(device))
        return true;
    return reportCommandFailure(command, result);
}

} // namespace Operations
