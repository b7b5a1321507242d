#pragma once

#include "core/DeviceAssociationOperation.h"

#include <string>

namespace Operations {

class AssociationMirrorGroupPhysicalDrive : public Core::DeviceAssociationOperation {
public:
    AssociationMirrorGroupPhysicalDrive();

    Core::OperationReturn visit(Core::Device& device) override;

    std::string pNameImpl() const override;
};

} // namespace Operations
