#pragma once

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

// Downloads firmware from the caller's memory into a tape drive with WRITE BUFFER, whole or in
// pieces by mode; mode 0xEF downloads for deferred activation and then activates, mode 0x0F
// activates alone.
class WriteFlashTapeDrive : public Schema::VisitorTapeDrive,
                            public Core::DeviceOperation,
                            public Core::CapabilityPublisher {
public:
    WriteFlashTapeDrive();

    Core::OperationReturn visit(Schema::TapeDrive& tape) override;

    Common::shared_ptr<Core::Capability> pCapabilityImpl(Common::shared_ptr<Core::Device> device) override;
    std::string pNameImpl() const override;
    int pTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
