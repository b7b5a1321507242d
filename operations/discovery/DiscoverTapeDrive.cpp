#include "operations/discovery/DiscoverTapeDrive.h"

#include "core/OperationReturn.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"

namespace Operations {

// The work of this operation is not built yet: its visits say so rather than succeed.

DiscoverTapeDrive::DiscoverTapeDrive() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION)
{
}

Core::OperationReturn DiscoverTapeDrive::visit(Schema::ArrayController&)
{
    return Core::OperationReturn(
        Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_NOT_SUPPORTED);
}

Core::OperationReturn DiscoverTapeDrive::visit(Schema::DriveCage&)
{
    return Core::OperationReturn(
        Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_NOT_SUPPORTED);
}

std::string DiscoverTapeDrive::pNameImpl() const
{
    return Interface::StorageMod::ArrayController::OPERATION_DISCOVER_TAPE_DRIVES;
}

int DiscoverTapeDrive::pTypeImpl() const
{
    return TYPE_DISCOVER;
}

} // namespace Operations
