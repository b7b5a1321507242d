#pragma once

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

// Writes an image from the caller's memory into an NVRAM device on an array controller's I2C
// bus, reads the device back and compares what it holds with the image.
class WriteFlashNVRAM : public Schema::VisitorArrayController, public Core::DeviceOperation, public Core::CapabilityPublisher {
public:
    static constexpr std::uint32_t READ_BACK_BYTES = 256;

    WriteFlashNVRAM();

    Core::OperationReturn visit(Schema::ArrayController& controller) override;

    // The I2C ids of the controller's NVRAM devices (probed through its bus parameters), or a
    // root that says none was found.
    Common::shared_ptr<Core::Capability> pCapabilityImpl(Common::shared_ptr<Core::Device> device) override;
    std::string pNameImpl() const override;
    int pTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
