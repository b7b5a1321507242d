#pragma once

#include "core/DeviceOperation.h"
#include "core/OperationDeclarations.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

// Writes each logical drive's configuration of an array back to the controller as it reads
// it: a failed logical drive with SET (0x51), any other with CHANGE (0x54) followed by the
// volume-state bypass (0x52). The reads go to the controller itself, never to the reply cache,
// so what is written is what the controller holds now. The first failure ends the run.
class WriteRefreshLogicalDrives : public Schema::VisitorArray,
                                  public Core::DeviceOperation {
public:
    QV_OPERATION(WriteRefreshLogicalDrives, Schema::Array);

    QV_OPERATION_FILTER;
};

} // namespace Operations
