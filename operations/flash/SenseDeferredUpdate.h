#pragma once

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

// Reads the state of the deferred firmware update that a drive's array controller holds for it
// (the 156-byte status and request records) into a buffer of the caller's memory. Nothing of
// the reply is published: the caller decodes it.
class SenseDeferredUpdate : public Schema::VisitorPhysicalDrive,
                            public Core::DeviceOperation,
                            public Core::CapabilityPublisher {
public:
    static constexpr unsigned REPLY_BYTES = 156;

    SenseDeferredUpdate();

    Core::OperationReturn visit(Schema::PhysicalDrive& drive) override;

    Common::shared_ptr<Core::Capability> pCapabilityImpl(Common::shared_ptr<Core::Device> device) override;
    std::string pNameImpl() const override;
    int pTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
