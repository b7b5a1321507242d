#pragma once

#include "operations/flash/NvramOperation.h"

namespace Operations {

// Writes an image from the caller's memory into an NVRAM device on an array controller's I2C
// bus, reads the device back and compares what it holds with the image.
class WriteFlashNVRAM : public NvramOperation {
public:
    QV_OPERATION(WriteFlashNVRAM, Schema::ArrayController);

    // The I2C ids of the controller's NVRAM devices (probed through its bus parameters), or a
    // root that says none was found.
    QV_OPERATION_CAPABILITY;
};

} // namespace Operations
