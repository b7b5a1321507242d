#include "operations/info/DiscoverNonVeltraPhysicalDrive.h"

#include "core/OperationReturn.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"

namespace Operations {

// The work of this operation is not built yet: its visits say so rather than succeed.

DiscoverNonVeltraPhysicalDrive::DiscoverNonVeltraPhysicalDrive() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION)
{
}

Core::OperationReturn DiscoverNonVeltraPhysicalDrive::visit(Schema::HostBusAdapter&)
{
    return Core::OperationReturn(
        Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_NOT_SUPPORTED);
}

Core::OperationReturn DiscoverNonVeltraPhysicalDrive::visit(Schema::StorageEnclosure&)
{
    return Core::OperationReturn(
        Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_NOT_SUPPORTED);
}

std::string DiscoverNonVeltraPhysicalDrive::pNameImpl() const
{
    return Interface::StorageMod::HostBusAdapter::OPERATION_DISCOVER_NON_VELTRA_PHYSICAL_DRIVES;
}

int DiscoverNonVeltraPhysicalDrive::pTypeImpl() const
{
    return TYPE_DISCOVER;
}

} // namespace Operations
