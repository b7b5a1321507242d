#pragma once

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

class ReadArrayInfo : public Schema::VisitorArray,
                      public Core::CapabilityPublisher,
                      public Core::DeviceOperation {
public:
    ReadArrayInfo();

    Core::OperationReturn visit(Schema::Array& device) override;

    std::string pNameImpl() const override;
    int pTypeImpl() const override;
};

} // namespace Operations
