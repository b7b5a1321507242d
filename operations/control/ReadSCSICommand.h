#pragma once

#include "core/DeviceOperation.h"
#include "core/OperationDeclarations.h"

#include <string>

namespace Operations {

// Sends a SCSI command that the caller built (ATTR_NAME_SCSI_COMMAND, a ScsiCommand*)
// through the device's SCSI transport, once, with its own CDB, decoding and cache flags; the
// caller reads the reply from the command. A failure is published as execute-and-report does.
// A device without a SCSI transport sends nothing and succeeds.
class ReadSCSICommand : public Core::DeviceOperation {
public:
    QV_OPERATION_ON_ANY_DEVICE(ReadSCSICommand);

    // Available on devices with a SCSI transport, else NOT_A_SCSI_DEVICE.
    QV_OPERATION_FILTER;
};

} // namespace Operations
