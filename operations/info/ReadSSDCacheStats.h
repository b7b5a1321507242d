#pragma once

#include "core/AttributeComposite.h"
#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

// The hits and misses of the SSD cache that a cache volume holds or a primary volume is served
// by, read from the controller itself and returned in the result; nothing is published on the
// logical drive. A failed read returns success without statistics.
class ReadSSDCacheStats : public Schema::VisitorLogicalDrive,
                          public Core::DeviceOperation,
                          public Core::AttributeCompositePublisher,
                          public Core::CapabilityPublisher {
public:
    ReadSSDCacheStats();

    Core::OperationReturn visit(Schema::LogicalDrive& device) override;

    std::string pNameImpl() const override;
    int pTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
