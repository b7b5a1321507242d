#include "operations/discovery/DiscoverStorageVolume.h"

#include "core/OperationReturn.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"

namespace Operations {

// The work of this operation is not built yet: its visits say so rather than succeed.

DiscoverStorageVolume::DiscoverStorageVolume() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION)
{
}

Core::OperationReturn DiscoverStorageVolume::visit(Schema::ArrayController&)
{
    return Core::OperationReturn(
        Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_NOT_SUPPORTED);
}

Core::OperationReturn DiscoverStorageVolume::visit(Schema::HostBusAdapter&)
{
    return Core::OperationReturn(
        Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_NOT_SUPPORTED);
}

std::string DiscoverStorageVolume::pNameImpl() const
{
    return Interface::StorageMod::ArrayController::OPERATION_DISCOVER_STORAGE_VOLUMES;
}

int DiscoverStorageVolume::pTypeImpl() const
{
    return TYPE_DISCOVER;
}

} // namespace Operations
