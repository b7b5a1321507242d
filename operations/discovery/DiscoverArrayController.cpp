#include "operations/discovery/DiscoverArrayController.h"

#include "core/OperationReturn.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"

namespace Operations {

// The work of this operation is not built yet: its visits say so rather than succeed.

DiscoverArrayController::DiscoverArrayController() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION)
{
}

Core::OperationReturn DiscoverArrayController::visit(Schema::ModRoot&)
{
    return Core::OperationReturn(
        Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_NOT_SUPPORTED);
}

std::string DiscoverArrayController::pNameImpl() const
{
    return Interface::StorageMod::ModRoot::OPERATION_DISCOVER_ARRAY_CONTROLLERS;
}

int DiscoverArrayController::pTypeImpl() const
{
    return TYPE_DISCOVER;
}

} // namespace Operations
