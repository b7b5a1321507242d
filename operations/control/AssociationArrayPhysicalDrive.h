#pragma once

#include "core/DeviceAssociationOperation.h"

#include <string>

namespace Operations {

class AssociationArrayPhysicalDrive : public Core::DeviceAssociationOperation {
public:
    AssociationArrayPhysicalDrive();

    Core::OperationReturn visit(Core::Device& device) override;

    std::string pNameImpl() const override;
};

} // namespace Operations
