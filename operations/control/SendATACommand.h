#pragma once

#include "core/DeviceOperation.h"
#include "core/OperationDeclarations.h"

#include <string>

namespace Operations {

// Sends one ATA command to a SATA drive: a bare request record (ATTR_NAME_ATA_REQUEST, taken
// first), which a command of its own carries and copies back over the caller's record after a
// successful send, or the caller's command (ATTR_NAME_ATA_COMMAND). Publishes SUCCESS or
// FAILURE and the eleven returned registers as text. A device without an ATA transport gives
// NOT_SUPPORTED.
class SendATACommand : public Core::DeviceOperation {
public:
    QV_OPERATION_ON_ANY_DEVICE(SendATACommand);

    // Available on SATA drives (physical or outside the controller family) with an ATA transport.
    QV_OPERATION_FILTER;
};

} // namespace Operations
