#pragma once

#include "core/DeviceOperation.h"
#include "core/OperationDeclarations.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

// Makes an array controller reset itself. The reset may drop the link before the controller
// answers, so the outcome of the command is not reported: the result is always a success.
class WriteSoftResetArrayController : public Schema::VisitorArrayController, public Core::DeviceOperation {
public:
    QV_OPERATION(WriteSoftResetArrayController, Schema::ArrayController);
};

} // namespace Operations
