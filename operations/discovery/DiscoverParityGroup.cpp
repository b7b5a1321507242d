#include "operations/discovery/DiscoverParityGroup.h"

#include "core/OperationReturn.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"

namespace Operations {

// The work of this operation is not built yet: its visits say so rather than succeed.

DiscoverParityGroup::DiscoverParityGroup() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION)
{
}

Core::OperationReturn DiscoverParityGroup::visit(Schema::LogicalDrive&)
{
    return Core::OperationReturn(
        Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_NOT_SUPPORTED);
}

std::string DiscoverParityGroup::pNameImpl() const
{
    return Interface::StorageMod::LogicalDrive::OPERATION_DISCOVER_PARITY_GROUPS;
}

int DiscoverParityGroup::pTypeImpl() const
{
    return TYPE_DISCOVER;
}

} // namespace Operations
