#pragma once

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "core/OperationDeclarations.h"
#include "schema/Visitors.h"

#include <cstdint>
#include <string>

namespace Operations {

// Reads what an array controller is and how it stands and publishes it on the controller. The
// top-down pass makes the full run; the bottom-up pass, once everything below the controller has
// been read, publishes the counts of the devices below it. Its capability tree offers the RAID
// levels and stripe sizes of the controller's logical drives.
class ReadArrayControllerInfo : public Schema::VisitorArrayController,
                                public Core::CapabilityPublisher,
                                public Core::DeviceOperation {
public:
    // The MNP delay, in minutes, of a controller without logical drives.
    static const std::uint16_t MNP_DEFAULT;

    QV_OPERATION(ReadArrayControllerInfo, Schema::ArrayController);

    QV_OPERATION_CAPABILITY;

    // The counts of arrays, logical drives and physical drives below the controller.
    static void publishDeviceCounts(Schema::ArrayController& controller);
};

} // namespace Operations
