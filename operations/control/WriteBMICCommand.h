#pragma once

#include "core/DeviceOperation.h"
#include "core/OperationDeclarations.h"

#include <string>

namespace Operations {

// Sends either the caller's controller command (ATTR_NAME_BMIC_COMMAND, taken first) or a bare
// request record (ATTR_NAME_BMIC_REQUEST), which a command of its own carries for the call: the
// record is copied in before every attempt, so its timeout, sense buffer and data buffers are
// the ones used, and the reply and sense land in the caller's buffers; the record's status
// fields are not written back. With neither argument the result is ARGUMENT_INVALID. A device
// without a controller transport sends nothing and succeeds.
class WriteBMICCommand : public Core::DeviceOperation {
public:
    QV_OPERATION_ON_ANY_DEVICE(WriteBMICCommand);

    QV_OPERATION_FILTER;
};

} // namespace Operations
