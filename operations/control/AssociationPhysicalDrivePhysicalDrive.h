#pragma once

#include "core/DeviceAssociationOperation.h"

#include <string>

namespace Operations {

class AssociationPhysicalDrivePhysicalDrive : public Core::DeviceAssociationOperation {
public:
    AssociationPhysicalDrivePhysicalDrive();

    Core::OperationReturn visit(Core::Device& device) override;

    std::string pNameImpl() const override;
};

} // namespace Operations
