#pragma once

#include "core/DeviceOperation.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

class DiscoverHostBusAdapter : public Schema::VisitorModRoot,
                               public Core::DeviceOperation {
public:
    DiscoverHostBusAdapter();

    Core::OperationReturn visit(Schema::ModRoot& device) override;

    std::string pNameImpl() const override;
    int pTypeImpl() const override;
};

} // namespace Operations
