#pragma once

#include "core/OperationDeclarations.h"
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
    QV_OPERATION(WriteBackgroundActivity, Schema::ArrayController, Schema::SEP, Schema::NonVeltraPhysicalDrive);

    QV_OPERATION_CAPABILITY;
    QV_OPERATION_FILTER;

private:
    Core::OperationReturn pauseOrResumeThroughCsmi(Core::Device& device, CSMIDevice& transport);
};

} // namespace Operations
