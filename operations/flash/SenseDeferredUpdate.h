#pragma once

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "core/OperationDeclarations.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

// Reads the state of the deferred firmware update that a drive's array controller holds for it
// (the 156-byte status and request records) into a buffer of the caller's memory. Nothing of
// the reply is published: the caller decodes it.
class SenseDeferredUpdate : public Schema::VisitorPhysicalDrive,
                            public Core::DeviceOperation,
                            public Core::CapabilityPublisher {
public:
    static constexpr unsigned REPLY_BYTES = 156;

    QV_OPERATION(SenseDeferredUpdate, Schema::PhysicalDrive);

    QV_OPERATION_CAPABILITY;
    QV_OPERATION_FILTER;
};

// Whether the controller's deferred-update script version serves a drive of this interface; a
// version it does not know puts no condition.
bool servedByScriptVersion(const std::string& version, const std::string& interface);

} // namespace Operations
