#pragma once

#include "operations/flash/NvramOperation.h"

namespace Operations {

// Reads the 256 bytes an NVRAM device on an array controller's I2C bus holds and writes them,
// raw, to the file the caller names.
class ReadNVRAM : public NvramOperation {
public:
    QV_OPERATION(ReadNVRAM, Schema::ArrayController);

    QV_OPERATION_CAPABILITY;
    // A controller whose firmware is older than the first that reads NVRAM.
    bool refuses(const Common::shared_ptr<Core::Device>& controller, Core::FilterReturn& verdict) const override;
};

} // namespace Operations
