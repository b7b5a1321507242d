#include "operations/discovery/DiscoverDiskExtent.h"

#include "core/OperationReturn.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"

namespace Operations {

// The work of this operation is not built yet: its visits say so rather than succeed.

DiscoverDiskExtent::DiscoverDiskExtent() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION)
{
}

Core::OperationReturn DiscoverDiskExtent::visit(Schema::StorageVolume&)
{
    return Core::OperationReturn(
        Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_NOT_SUPPORTED);
}

std::string DiscoverDiskExtent::pNameImpl() const
{
    return Interface::StorageMod::StorageVolume::OPERATION_DISCOVER_DISK_EXTENTS;
}

int DiscoverDiskExtent::pTypeImpl() const
{
    return TYPE_DISCOVER;
}

} // namespace Operations
