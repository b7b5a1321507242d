#pragma once

#include "core/DeviceOperation.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

class DiscoverDiskExtent : public Schema::VisitorStorageVolume,
                           public Core::DeviceOperation {
public:
    DiscoverDiskExtent();

    using Core::DeviceOperation::visit;
    Core::OperationReturn visit(Schema::StorageVolume& device) override;

    std::string pNameImpl() const override;
    int pTypeImpl() const override;
};

} // namespace Operations
