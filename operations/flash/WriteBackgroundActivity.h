#pragma once

#include "core/transports/Transports.h"
#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

// Pauses or resumes background activity: with the controller's pause and resume commands on an
// array controller (optionally with hot-plug events held back too), with the CSMI request on an
// enclosure processor or a drive behind a CSMI host-bus adapter.
class WriteBackgroundActivity : public Schema::VisitorArrayController,
                                public Schema::VisitorSEP,
                                public Schema::VisitorNonVeltraPhysicalDrive,
                                public Core::DeviceOperation,
                                public Core::CapabilityPublisher {
public:
    WriteBackgroundActivity();

    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    Core::OperationReturn visit(Schema::SEP& sep) override;
    Core::OperationReturn visit(Schema::NonVeltraPhysicalDrive& drive) override;

    Common::shared_ptr<Core::Capability> pCapabilityImpl(Common::shared_ptr<Core::Device> device) override;
    std::string pNameImpl() const override;
    int pTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

private:
    Core::OperationReturn pauseOrResumeThroughCsmi(Core::Device& device, CSMIDevice& transport);
};

} // namespace Operations
