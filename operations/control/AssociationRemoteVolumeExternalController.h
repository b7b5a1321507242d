#pragma once

#include "core/DeviceAssociationOperation.h"

#include <string>

namespace Operations {

class AssociationRemoteVolumeExternalController : public Core::DeviceAssociationOperation {
public:
    AssociationRemoteVolumeExternalController();

    Core::OperationReturn visit(Core::Device& device) override;

    std::string pNameImpl() const override;
};

} // namespace Operations
