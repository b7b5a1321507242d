#pragma once

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

// Downloads firmware from the caller's memory to a physical drive itself, with WRITE BUFFER or,
// when a DOWNLOAD MICROCODE subcommand is given, with ATA DOWNLOAD MICROCODE in ATA
// PASS-THROUGH(16); mode 0xEF downloads for deferred activation and then activates.
class WriteFlashPhysicalDrive : public Schema::VisitorPhysicalDrive,
                                public Core::DeviceOperation,
                                public Core::CapabilityPublisher {
public:
    WriteFlashPhysicalDrive();

    Core::OperationReturn visit(Schema::PhysicalDrive& drive) override;

    Common::shared_ptr<Core::Capability> pCapabilityImpl(Common::shared_ptr<Core::Device> device) override;
    std::string pNameImpl() const override;
    int pTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
