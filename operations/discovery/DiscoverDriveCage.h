#pragma once

#include "core/DeviceOperation.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

class DiscoverDriveCage : public Schema::VisitorStorageEnclosure,
                          public Core::DeviceOperation {
public:
    DiscoverDriveCage();

    Core::OperationReturn visit(Schema::StorageEnclosure& device) override;

    std::string pNameImpl() const override;
    int pTypeImpl() const override;
};

} // namespace Operations
