#pragma once

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

// Sends a firmware image for a drive's carrier to the drive's array controller in one
// controller command addressed by the drive number; the controller passes it to the carrier.
class WriteFlashDriveDrazel : public Schema::VisitorPhysicalDrive,
                              public Core::DeviceOperation,
                              public Core::CapabilityPublisher {
public:
    WriteFlashDriveDrazel();

    Core::OperationReturn visit(Schema::PhysicalDrive& drive) override;

    Common::shared_ptr<Core::Capability> pCapabilityImpl(Common::shared_ptr<Core::Device> device) override;
    std::string pNameImpl() const override;
    int pTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
