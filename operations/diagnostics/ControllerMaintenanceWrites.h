#pragma once

#include "core/Capability.h"
#include "core/DeviceOperation.h"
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
    WriteSetPMSState();

    Core::OperationReturn visit(Schema::ArrayController& device) override;

    Common::shared_ptr<Core::Capability> pCapabilityImpl(Common::shared_ptr<Core::Device> device) override;
    std::string pNameImpl() const override;
    int pTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

// Asks the controller to recover its cache module (0xC3); offered where the firmware allows it.
class WriteRecoverCacheModule : public Schema::VisitorArrayController, public Core::DeviceOperation {
public:
    WriteRecoverCacheModule();

    Core::OperationReturn visit(Schema::ArrayController& device) override;

    std::string pNameImpl() const override;
    int pTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

// Rescans the controller's drives: pauses background activity with hot-plug events held off,
// then resumes it at once. The resume goes out whatever the pause answered.
class WriteRescanPhysicalDrives : public Schema::VisitorArrayController, public Core::DeviceOperation {
public:
    WriteRescanPhysicalDrives();

    Core::OperationReturn visit(Schema::ArrayController& device) override;

    std::string pNameImpl() const override;
    int pTypeImpl() const override;
};

// The rule both performance-monitoring operations share: available on a device whose owning
// controller holds at least one logical drive; else CONTROLLER_NOT_CONFIGURED (NOT_APPLICABLE
// without an owning controller).
Core::FilterReturn pmsConfiguredControllerRule(const Common::shared_ptr<Core::Device>& device);

} // namespace Operations
