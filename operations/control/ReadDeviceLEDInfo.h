#pragma once

#include "core/DeviceOperation.h"
#include "core/OperationDeclarations.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

// Reads an array controller's maintenance record and publishes the identification it holds:
// "ATTR_NAME_IDENTIFY_ORIGINAL_DURATION", "ATTR_NAME_IDENTIFY_ELAPSED_DURATION" (only while a
// duration is set) and "ATTR_NAME_NUM_DEVICES_IDENTIFYING", the drive entries that are not 0.
// The raw record values are published, in decimal.
class ReadDeviceLEDInfo : public Schema::VisitorArrayController,
                          public Core::DeviceOperation {
public:
    QV_OPERATION(ReadDeviceLEDInfo, Schema::ArrayController);
};

} // namespace Operations
