#pragma once

#include "core/DeviceOperation.h"
#include "core/OperationDeclarations.h"

#include <string>

namespace Operations {

// Sends either a bare SCSI request record (ATTR_NAME_SCSI_REQUEST, taken first), which a command
// of its own carries for the call, or the caller's command (ATTR_NAME_SCSI_COMMAND). The record's
// CDB, timeout, data and sense buffers are the ones used and the reply and sense land in the
// caller's buffers; its status fields are not written back, and its sense bytes are read only
// within its sense length. With neither argument the result is ARGUMENT_MISSING. A device
// without a SCSI transport sends nothing and succeeds.
class WriteSCSICommand : public Core::DeviceOperation {
public:
    QV_OPERATION_ON_ANY_DEVICE(WriteSCSICommand);

    QV_OPERATION_FILTER;
};

} // namespace Operations
