#include "operations/control/AssociationPhysicalDrivePhysicalDrive.h"

#include "core/OperationReturn.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"
#include "core/vocabulary/StorageMod.h"

namespace Operations {

// The work of this operation is not built yet: its visits say so rather than succeed.

AssociationPhysicalDrivePhysicalDrive::AssociationPhysicalDrivePhysicalDrive() : Core::DeviceAssociationOperation(Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE)
{
}

Core::OperationReturn AssociationPhysicalDrivePhysicalDrive::visit(Core::Device&)
{
    return Core::OperationReturn(
        Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_NOT_SUPPORTED);
}

std::string AssociationPhysicalDrivePhysicalDrive::pNameImpl() const
{
    return Interface::StorageMod::PhysicalDrive::OPERATION_ASSOCIATION_PHYSICAL_DRIVE_PHYSICAL_DRIVE;
}

} // namespace Operations
