#pragma once

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "core/OperationDeclarations.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

// Writes an image from the caller's memory into an NVRAM device on an array controller's I2C
// bus, reads the device back and compares what it holds with the image.
class WriteFlashNVRAM : public Schema::VisitorArrayController, public Core::DeviceOperation, public Core::CapabilityPublisher {
public:
    static constexpr std::uint32_t READ_BACK_BYTES = 256;

    QV_OPERATION(WriteFlashNVRAM, Schema::ArrayController);

    // The I2C ids of the controller's NVRAM devices (probed through its bus parameters), or a
    // root that says none was found.
    QV_OPERATION_CAPABILITY;
    QV_OPERATION_FILTER;
};

} // namespace Operations
