#pragma once

#include "core/DeviceOperation.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

class DiscoverPhy : public Schema::VisitorExpander,
                    public Schema::VisitorPhysicalDrive,
                    public Schema::VisitorSEP,
                    public Core::DeviceOperation {
public:
    DiscoverPhy();

    Core::OperationReturn visit(Schema::Expander& device) override;
    Core::OperationReturn visit(Schema::PhysicalDrive& device) override;
    Core::OperationReturn visit(Schema::SEP& device) override;

    std::string pNameImpl() const override;
    int pTypeImpl() const override;
};

} // namespace Operations
