#pragma once

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

// Sends a firmware image from the caller's memory for the microcontroller of a storage
// enclosure's drive backplane to the array controller that owns the enclosure, in one
// controller command addressed by the enclosure's box index.
class WriteFlashBackplanePIC : public Schema::VisitorStorageEnclosure,
                               public Core::DeviceOperation,
                               public Core::CapabilityPublisher {
public:
    WriteFlashBackplanePIC();

    Core::OperationReturn visit(Schema::StorageEnclosure& enclosure) override;

    Common::shared_ptr<Core::Capability> pCapabilityImpl(Common::shared_ptr<Core::Device> device) override;
    std::string pNameImpl() const override;
    int pTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
