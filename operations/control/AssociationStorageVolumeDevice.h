#pragma once

#include "core/DeviceAssociationOperation.h"

#include <string>

namespace Operations {

class AssociationStorageVolumeDevice : public Core::DeviceAssociationOperation {
public:
    AssociationStorageVolumeDevice();

    Core::OperationReturn visit(Core::Device& device) override;

    std::string pNameImpl() const override;
};

} // namespace Operations
