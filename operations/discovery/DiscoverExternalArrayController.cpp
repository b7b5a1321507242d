#include "operations/discovery/DiscoverExternalArrayController.h"

#include "core/OperationReturn.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"

namespace Operations {

// The work of this operation is not built yet: its visits say so rather than succeed.

DiscoverExternalArrayController::DiscoverExternalArrayController()
    : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION)
{
}

Core::OperationReturn DiscoverExternalArrayController::visit(Schema::ArrayController&)
{
    return Core::OperationReturn(
        Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_NOT_SUPPORTED);
}

std::string DiscoverExternalArrayController::pNameImpl() const
{
    return Interface::StorageMod::ArrayController::OPERATION_DISCOVER_EXTERNAL_ARRAY_CONTROLLERS;
}

int DiscoverExternalArrayController::pTypeImpl() const
{
    return TYPE_DISCOVER;
}

} // namespace Operations
