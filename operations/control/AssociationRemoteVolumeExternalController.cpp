#include "operations/control/AssociationRemoteVolumeExternalController.h"

#include "core/OperationReturn.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"
#include "core/vocabulary/StorageMod.h"

namespace Operations {

// The work of this operation is not built yet: its visits say so rather than succeed.

AssociationRemoteVolumeExternalController::AssociationRemoteVolumeExternalController() : Core::DeviceAssociationOperation("")
{
}

Core::OperationReturn AssociationRemoteVolumeExternalController::visit(Core::Device&)
{
    return Core::OperationReturn(
        Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_NOT_SUPPORTED);
}

std::string AssociationRemoteVolumeExternalController::pNameImpl() const
{
    return Interface::StorageMod::RemoteVolume::OPERATION_ASSOCIATION_REMOTE_VOLUME_EXTERNAL_CONTROLLER;
}

} // namespace Operations
