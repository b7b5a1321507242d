#pragma once

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "core/OperationDeclarations.h"
#include "schema/Visitors.h"

#include <string>

// The diagnostic module's controller writes that send one or two commands without data.
namespace Operations {

// Starts (0xA7) or stops (0xA9) a controller's performance monitoring, as ATTR_NAME_PMS_STATE
// asks. Offered on the monitoring firmware families of controllers that hold logical drives.
class WriteSetPMSState : public Schema::VisitorArrayController,
                         public Core::DeviceOperation,
                         public Core::CapabilityPublisher {
public:
    QV_OPERATION(WriteSetPMSState, Schema::ArrayController);

    QV_OPERATION_CAPABILITY;
    QV_OPERATION_FILTER;
};

// Asks the controller to recover its cache module (0xC3); offered where the firmware allows it.
class WriteRecoverCacheModule : public Schema::VisitorArrayController, public Core::DeviceOperation {
public:
    QV_OPERATION(WriteRecoverCacheModule, Schema::ArrayController);

    QV_OPERATION_FILTER;
};

// Rescans the controller's drives: pauses background activity with hot-plug events held off,
// then resumes it at once. The resume goes out whatever the pause answered.
class WriteRescanPhysicalDrives : public Schema::VisitorArrayController, public Core::DeviceOperation {
public:
    QV_OPERATION(WriteRescanPhysicalDrives, Schema::ArrayController);
};

// The rule both performance-monitoring operations share: available on a device whose owning
// controller holds at least one logical drive; else CONTROLLER_NOT_CONFIGURED (NOT_APPLICABLE
// without an owning controller).
Core::FilterReturn pmsConfiguredControllerRule(const Common::shared_ptr<Core::Device>& device);

} // namespace Operations
