#include "operations/discovery/DiscoverDriveCage.h"

#include "core/OperationReturn.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"

namespace Operations {

// The work of this operation is not built yet: its visits say so rather than succeed.

DiscoverDriveCage::DiscoverDriveCage() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION)
{
}

Core::OperationReturn DiscoverDriveCage::visit(Schema::StorageEnclosure&)
{
    return Core::OperationReturn(
        Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_NOT_SUPPORTED);
}

std::string DiscoverDriveCage::pNameImpl() const
{
    return Interface::StorageMod::StorageEnclosure::OPERATION_DISCOVER_DRIVE_CAGES;
}

int DiscoverDriveCage::pTypeImpl() const
{
    return TYPE_DISCOVER;
}

} // namespace Operations
