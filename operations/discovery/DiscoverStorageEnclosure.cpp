#include "operations/discovery/DiscoverStorageEnclosure.h"

#include "core/OperationReturn.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"

namespace Operations {

// The work of this operation is not built yet: its visits say so rather than succeed.

DiscoverStorageEnclosure::DiscoverStorageEnclosure() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION)
{
}

Core::OperationReturn DiscoverStorageEnclosure::visit(Schema::ArrayController&)
{
    return Core::OperationReturn(
        Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_NOT_SUPPORTED);
}

Core::OperationReturn DiscoverStorageEnclosure::visit(Schema::HostBusAdapter&)
{
    return Core::OperationReturn(
        Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_NOT_SUPPORTED);
}

std::string DiscoverStorageEnclosure::pNameImpl() const
{
    return Interface::StorageMod::ArrayController::OPERATION_DISCOVER_STORAGE_ENCLOSURES;
}

int DiscoverStorageEnclosure::pTypeImpl() const
{
    return TYPE_DISCOVER;
}

} // namespace Operations
