#include "operations/discovery/DiscoverExpander.h"

#include "core/OperationReturn.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"

namespace Operations {

// The work of this operation is not built yet: its visits say so rather than succeed.

DiscoverExpander::DiscoverExpander() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION)
{
}

Core::OperationReturn DiscoverExpander::visit(Schema::ArrayController&)
{
    return Core::OperationReturn(
        Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_NOT_SUPPORTED);
}

Core::OperationReturn DiscoverExpander::visit(Schema::StorageEnclosure&)
{
    return Core::OperationReturn(
        Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_NOT_SUPPORTED);
}

std::string DiscoverExpander::pNameImpl() const
{
    return Interface::StorageMod::ArrayController::OPERATION_DISCOVER_EXPANDERS;
}

int DiscoverExpander::pTypeImpl() const
{
    return TYPE_DISCOVER;
}

} // namespace Operations
