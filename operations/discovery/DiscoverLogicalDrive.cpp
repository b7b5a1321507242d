#include "operations/discovery/DiscoverLogicalDrive.h"

#include "core/OperationReturn.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"

namespace Operations {

// The work of this operation is not built yet: its visits say so rather than succeed.

DiscoverLogicalDrive::DiscoverLogicalDrive() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION)
{
}

Core::OperationReturn DiscoverLogicalDrive::visit(Schema::Array&)
{
    return Core::OperationReturn(
        Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_NOT_SUPPORTED);
}

std::string DiscoverLogicalDrive::pNameImpl() const
{
    return Interface::StorageMod::Array::OPERATION_DISCOVER_LOGICAL_DRIVES;
}

int DiscoverLogicalDrive::pTypeImpl() const
{
    return TYPE_DISCOVER;
}

} // namespace Operations
