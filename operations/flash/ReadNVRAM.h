#pragma once

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

// Reads the 256 bytes an NVRAM device on an array controller's I2C bus holds and writes them,
// raw, to the file the caller names.
class ReadNVRAM : public Schema::VisitorArrayController, public Core::DeviceOperation, public Core::CapabilityPublisher {
public:
    static constexpr std::uint32_t NVRAM_BYTES = 256;

    ReadNVRAM();

    Core::OperationReturn visit(Schema::ArrayController& controller) override;

    Common::shared_ptr<Core::Capability> pCapabilityImpl(Common::shared_ptr<Core::Device> device) override;
    std::string pNameImpl() const override;
    int pTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
