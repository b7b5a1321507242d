#include "operations/control/AssociationStorageVolumeDevice.h"

#include "core/OperationReturn.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"
#include "core/vocabulary/StorageMod.h"

namespace Operations {

// The work of this operation is not built yet: its visits say so rather than succeed.

AssociationStorageVolumeDevice::AssociationStorageVolumeDevice() : Core::DeviceAssociationOperation("")
{
}

Core::OperationReturn AssociationStorageVolumeDevice::visit(Core::Device&)
{
    return Core::OperationReturn(
        Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_NOT_SUPPORTED);
}

std::string AssociationStorageVolumeDevice::pNameImpl() const
{
    return Interface::StorageMod::StorageVolume::OPERATION_ASSOCIATION_STORAGE_VOLUME_DEVICE;
}

} // namespace Operations
