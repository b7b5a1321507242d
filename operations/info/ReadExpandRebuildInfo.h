#pragma once

#include "core/DeviceOperation.h"
#include "core/OperationDeclarations.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

// How far a logical drive's rebuild or expansion has come, read from the controller itself
// (never from the reply cache) and given both on the logical drive and in the result. It runs
// only when a caller performs it, on a logical drive whose read found blocks left to do.
class ReadExpandRebuildInfo : public Schema::VisitorLogicalDrive,
                              public Core::DeviceOperation {
public:
    QV_OPERATION(ReadExpandRebuildInfo, Schema::LogicalDrive);

    QV_OPERATION_FILTER;
};

} // namespace Operations
