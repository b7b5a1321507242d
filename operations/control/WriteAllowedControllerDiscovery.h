#pragma once

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "core/OperationDeclarations.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

// Sets the mask of the array controllers that discovery may report, on the module root: the
// mask type and the controller names given (arguments of the apply action only, each name
// once). The mask itself is the operating-system layer's, which discovery asks.
class WriteAllowedControllerDiscovery : public Schema::VisitorModRoot,
                                        public Core::DeviceOperation,
                                        public Core::CapabilityPublisher {
public:
    QV_OPERATION(WriteAllowedControllerDiscovery, Schema::ModRoot);

    QV_OPERATION_CAPABILITY;

    // Listed names only under the enabled mask, unlisted ones under the disabled mask, none
    // under any other mask type. Exact, case-sensitive names.
    static bool isControllerAllowed(const std::string& controllerName);
};

} // namespace Operations
