#pragma once

#include "core/DeviceOperation.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

class DiscoverStorageEnclosure : public Schema::VisitorArrayController,
                                 public Schema::VisitorHostBusAdapter,
                                 public Core::DeviceOperation {
public:
    DiscoverStorageEnclosure();

    Core::OperationReturn visit(Schema::ArrayController& device) override;
    Core::OperationReturn visit(Schema::HostBusAdapter& device) override;

    std::string pNameImpl() const override;
    int pTypeImpl() const override;
};

} // namespace Operations
