#pragma once

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "core/OperationDeclarations.h"
#include "schema/Visitors.h"

#include <cstdint>
#include <string>

namespace Operations {

// Writes a firmware image into an array controller: background activity paused, the collected
// buffer freed, the image handed over in 16 KiB segments, the collected image written into the
// controller's flash, background activity resumed. The image comes from the caller's memory
// (address and size) or from a file.
class WriteFlashArrayControllerFirmware : public Schema::VisitorArrayController,
                                          public Core::DeviceOperation,
                                          public Core::CapabilityPublisher {
public:
    static constexpr std::uint32_t SEGMENT_BYTES = 16384;
    static constexpr std::uint32_t MAX_SEGMENTS = 65535;

    QV_OPERATION(WriteFlashArrayControllerFirmware, Schema::ArrayController);

    QV_OPERATION_CAPABILITY;
    QV_OPERATION_FILTER;

private:
    Core::OperationReturn flashControllerFirmwareFromMemory(Schema::ArrayController& controller);
};

// The collect command's 32-bit target for segment `number` of `count`: from bit 0 up, the low
// byte of the number, the low byte of the count, the high byte of the number, the high byte of
// the count.
std::uint32_t collectBufferTarget(std::uint16_t number, std::uint16_t count);

} // namespace Operations
