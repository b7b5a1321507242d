#pragma once

#include "core/DeviceOperation.h"
#include "core/OperationDeclarations.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

// Exchanges one SMP frame with an expander: a bare request record (ATTR_NAME_SMP_REQUEST, taken
// first), whose response header bytes (frame type, function, function result and the byte after
// it) are copied back into it whatever the outcome, or the caller's command
// (ATTR_NAME_SMP_COMMAND). Publishes SUCCESS or FAILURE only.
class SendSMPCommand : public Schema::VisitorExpander,
                       public Core::DeviceOperation {
public:
    QV_OPERATION(SendSMPCommand, Schema::Expander);

    // Available on expanders the operating system reaches with SMP.
    QV_OPERATION_FILTER;
};

} // namespace Operations
