#pragma once

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "core/OperationDeclarations.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

// Reads the 256 bytes an NVRAM device on an array controller's I2C bus holds and writes them,
// raw, to the file the caller names.
class ReadNVRAM : public Schema::VisitorArrayController, public Core::DeviceOperation, public Core::CapabilityPublisher {
public:
    static constexpr std::uint32_t NVRAM_BYTES = 256;

    QV_OPERATION(ReadNVRAM, Schema::ArrayController);

    QV_OPERATION_CAPABILITY;
    QV_OPERATION_FILTER;
};

} // namespace Operations
