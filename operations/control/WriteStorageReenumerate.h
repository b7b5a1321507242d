#pragma once

#include "core/Capability.h"
#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "core/OperationDeclarations.h"

#include <string>

namespace Operations {

// Re-reads the tree below one array controller on request: the whole subtree (the default),
// only its logical side (arrays and logical drives) or only its physical side (the controller
// itself and its storage enclosures). Any failed step makes the result FAILURE. Offered while
// the controller's status is OK.
//
// It re-enumerates from inside an operation run, that is with the tree's lock held; the
// re-enumeration lets that lock go while it waits for the process-wide re-enumeration lock, so
// a discovery running on another thread is never deadlocked against it.
class WriteStorageReenumerate : public Core::DeviceOperation, public Core::CapabilityPublisher {
public:
    QV_OPERATION_ON_ANY_DEVICE(WriteStorageReenumerate);

    QV_OPERATION_CAPABILITY;
    QV_OPERATION_FILTER;
};

// The logical scope: on the controller only the array discovery and its read operations run,
// arrays and logical drives are rediscovered and descended into, other devices below the
// controller are read but neither rediscovered nor descended into, and only the controller,
// arrays and logical drives get their write operations again.
class LogicalReenumeratePredicate : public Core::Device::ReenumeratePredicate {
public:
    bool RunDiscoverOperation(Common::shared_ptr<Core::Device>& device, std::string& name) override;
    bool DescendInto(Common::shared_ptr<Core::Device>& device, bool processing) override;
    bool RegisterWriteOperation(Common::shared_ptr<Core::Device>& device, std::string& name) override;
    bool MarkChildrenDeleted(Common::shared_ptr<Core::Device>& device) override;
};

} // namespace Operations
