#pragma once

#include "core/DeviceAssociationOperation.h"

#include <string>

namespace Operations {

class AssociationParityGroupPhysicalDrive : public Core::DeviceAssociationOperation {
public:
    AssociationParityGroupPhysicalDrive();

    Core::OperationReturn visit(Core::Device& device) override;

    std::string pNameImpl() const override;
};

} // namespace Operations
