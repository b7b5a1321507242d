#pragma once

#include "core/DeviceOperation.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

class DiscoverNonVeltraPhysicalDrive : public Schema::VisitorHostBusAdapter,
                                       public Schema::VisitorStorageEnclosure,
                                       public Core::DeviceOperation {
public:
    DiscoverNonVeltraPhysicalDrive();

    Core::OperationReturn visit(Schema::HostBusAdapter& device) override;
    Core::OperationReturn visit(Schema::StorageEnclosure& device) override;

    std::string pNameImpl() const override;
    int pTypeImpl() const override;
};

} // namespace Operations
