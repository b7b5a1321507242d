#pragma once

#include "core/DeviceOperation.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

class DiscoverArrayController : public Core::DeviceOperation,
                                public Schema::VisitorModRoot {
public:
    DiscoverArrayController();

    Core::OperationReturn visit(Schema::ModRoot& device) override;

    std::string pNameImpl() const override;
    int pTypeImpl() const override;
};

} // namespace Operations
