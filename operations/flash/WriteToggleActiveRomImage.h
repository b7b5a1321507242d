#pragma once

#include "core/DeviceOperation.h"
#include "core/OperationDeclarations.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

// Makes an array controller switch its active firmware image for the other one it holds.
// Offered unless the controller reports that it has no recovery image.
class WriteToggleActiveRomImage : public Schema::VisitorArrayController, public Core::DeviceOperation {
public:
    QV_OPERATION(WriteToggleActiveRomImage, Schema::ArrayController);

    QV_OPERATION_FILTER;
};

} // namespace Operations
