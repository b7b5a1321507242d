#include "operations/discovery/DiscoverHostBusAdapter.h"

#include "core/OperationReturn.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"

namespace Operations {

// The work of this operation is not built yet: its visits say so rather than succeed.

DiscoverHostBusAdapter::DiscoverHostBusAdapter() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION)
{
}

Core::OperationReturn DiscoverHostBusAdapter::visit(Schema::ModRoot&)
{
    return Core::OperationReturn(
        Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_NOT_SUPPORTED);
}

std::string DiscoverHostBusAdapter::pNameImpl() const
{
    return Interface::StorageMod::ModRoot::OPERATION_DISCOVER_HOST_BUS_ADAPTERS;
}

int DiscoverHostBusAdapter::pTypeImpl() const
{
    return TYPE_DISCOVER;
}

} // namespace Operations
