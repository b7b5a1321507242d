#pragma once

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

class WriteAllowedControllerDiscovery : public Schema::VisitorModRoot,
                                        public Core::DeviceOperation,
                                        public Core::CapabilityPublisher {
public:
    WriteAllowedControllerDiscovery();

    Core::OperationReturn visit(Schema::ModRoot& device) override;

    std::string pNameImpl() const override;
    int pTypeImpl() const override;
};

} // namespace Operations
