#pragma once

#include "core/DeviceOperation.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

class DiscoverSEP : public Schema::VisitorArrayController,
                    public Schema::VisitorStorageEnclosure,
                    public Core::DeviceOperation {
public:
    DiscoverSEP();

    Core::OperationReturn visit(Schema::ArrayController& device) override;
    Core::OperationReturn visit(Schema::StorageEnclosure& device) override;

    std::string pNameImpl() const override;
    int pTypeImpl() const override;
};

} // namespace Operations
