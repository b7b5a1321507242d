#pragma once

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

// Reads one of an array controller's firmware logs (current state, last crash dump or the
// base-code shim log) whole and returns its raw bytes, NULs included, as one attribute.
class ReadDebugLog : public Schema::VisitorArrayController,
                     public Core::DeviceOperation,
                     public Core::CapabilityPublisher {
public:
    ReadDebugLog();

    using Core::DeviceOperation::visit;
    Core::OperationReturn visit(Schema::ArrayController& device) override;

    Common::shared_ptr<Core::Capability> pCapabilityImpl(Common::shared_ptr<Core::Device> device) override;
    std::string pNameImpl() const override;
    int pTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
