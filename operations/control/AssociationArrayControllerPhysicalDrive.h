#pragma once

#include "core/DeviceAssociationOperation.h"

#include <string>

namespace Operations {

class AssociationArrayControllerPhysicalDrive : public Core::DeviceAssociationOperation {
public:
    AssociationArrayControllerPhysicalDrive();

    Core::OperationReturn visit(Core::Device& device) override;

    std::string pNameImpl() const override;
};

} // namespace Operations
