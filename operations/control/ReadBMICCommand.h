#pragma once

#include "core/DeviceOperation.h"
#include "core/OperationDeclarations.h"

#include <string>

namespace Operations {

// Sends a controller command that the caller built (ATTR_NAME_BMIC_COMMAND, a BmicCommand*)
// through the controller's transport, with its own cache flags, retries and decoding; the
// caller reads the reply from the command. A failure is published as execute-and-report does.
// A device without a controller transport sends nothing and succeeds.
class ReadBMICCommand : public Core::DeviceOperation {
public:
    QV_OPERATION_ON_ANY_DEVICE(ReadBMICCommand);

    // Available on devices with a controller transport, else NOT_A_BMIC_DEVICE.
    QV_OPERATION_FILTER;
};

} // namespace Operations
