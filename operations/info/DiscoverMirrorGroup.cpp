#include "operations/info/DiscoverMirrorGroup.h"

#include "core/OperationReturn.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"

namespace Operations {

// The work of this operation is not built yet: its visits say so rather than succeed.

DiscoverMirrorGroup::DiscoverMirrorGroup() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION)
{
}

Core::OperationReturn DiscoverMirrorGroup::visit(Schema::LogicalDrive&)
{
    return Core::OperationReturn(
        Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_NOT_SUPPORTED);
}

std::string DiscoverMirrorGroup::pNameImpl() const
{
    return Interface::StorageMod::LogicalDrive::OPERATION_DISCOVER_MIRROR_GROUPS;
}

int DiscoverMirrorGroup::pTypeImpl() const
{
    return TYPE_DISCOVER;
}

} // namespace Operations
