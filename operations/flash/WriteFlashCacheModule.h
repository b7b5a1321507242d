#pragma once

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

// Downloads a firmware image from the caller's memory to an array controller's flash-backed
// cache module, whole, in one controller command.
class WriteFlashCacheModule : public Schema::VisitorArrayController,
                              public Core::DeviceOperation,
                              public Core::CapabilityPublisher {
public:
    WriteFlashCacheModule();

    Core::OperationReturn visit(Schema::ArrayController& controller) override;

    Common::shared_ptr<Core::Capability> pCapabilityImpl(Common::shared_ptr<Core::Device> device) override;
    std::string pNameImpl() const override;
    int pTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
