#include "operations/discovery/DiscoverRemoteVolumes.h"

#include "core/OperationReturn.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"

namespace Operations {

// The work of this operation is not built yet: its visits say so rather than succeed.

DiscoverRemoteVolumes::DiscoverRemoteVolumes() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION)
{
}

Core::OperationReturn DiscoverRemoteVolumes::visit(Schema::ArrayController&)
{
    return Core::OperationReturn(
        Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_NOT_SUPPORTED);
}

std::string DiscoverRemoteVolumes::pNameImpl() const
{
    return Interface::StorageMod::ArrayController::OPERATION_DISCOVER_REMOTE_VOLUMES;
}

int DiscoverRemoteVolumes::pTypeImpl() const
{
    return TYPE_DISCOVER;
}

} // namespace Operations
