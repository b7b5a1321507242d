#include "operations/info/DiscoverArray.h"

#include "core/OperationReturn.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"

namespace Operations {

// The work of this operation is not built yet: its visits say so rather than succeed.

DiscoverArray::DiscoverArray() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION)
{
}

Core::OperationReturn DiscoverArray::visit(Schema::ArrayController&)
{
    return Core::OperationReturn(
        Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_NOT_SUPPORTED);
}

std::string DiscoverArray::pNameImpl() const
{
    return Interface::StorageMod::ArrayController::OPERATION_DISCOVER_ARRAYS;
}

int DiscoverArray::pTypeImpl() const
{
    return TYPE_DISCOVER;
}

} // namespace Operations
