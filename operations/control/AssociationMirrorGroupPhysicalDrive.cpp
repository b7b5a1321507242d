#include "operations/control/AssociationMirrorGroupPhysicalDrive.h"

#include "core/OperationReturn.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"
#include "core/vocabulary/StorageMod.h"

namespace Operations {

// The work of this operation is not built yet: its visits say so rather than succeed.

AssociationMirrorGroupPhysicalDrive::AssociationMirrorGroupPhysicalDrive() : Core::DeviceAssociationOperation(Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE)
{
}

Core::OperationReturn AssociationMirrorGroupPhysicalDrive::visit(Core::Device&)
{
    return Core::OperationReturn(
        Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_NOT_SUPPORTED);
}

std::string AssociationMirrorGroupPhysicalDrive::pNameImpl() const
{
    return Interface::StorageMod::MirrorGroup::OPERATION_ASSOCIATION_MIRROR_GROUP_PHYSICAL_DRIVE;
}

} // namespace Operations
