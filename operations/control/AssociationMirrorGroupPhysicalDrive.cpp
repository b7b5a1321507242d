/*
 * Associates a mirror group with its data drives by handing the group's data-drive list and the
 * mirror group's data-drive association name to the shared associateGroupDrives helper. Any other
 * device is skipped, and every visit returns a default result.
 */
#include "operations/control/AssociationMirrorGroupPhysicalDrive.h"

#include "core/OperationReturn.h"
#include "core/vocabulary/StorageMod.h"
#include "core/vocabulary/StorageModOperations.h"
#include "operations/control/DriveGroupAssociation.h"
#include "schema/MirrorGroup.h"
#include "schema/vocabulary/ControlNames.h"

namespace Operations {

AssociationMirrorGroupPhysicalDrive::AssociationMirrorGroupPhysicalDrive()
    : Core::DeviceAssociationOperation(Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE)
{
}

Core::OperationReturn AssociationMirrorGroupPhysicalDrive::visit(Core::Device& device)
{
    // The cast both tests the device's kind and gives access to GetDataDrives.
    if (const Schema::MirrorGroup* group = dynamic_cast<const Schema::MirrorGroup*>(&device))
        associateGroupDrives(*this, device, Interface::StorageMod::MirrorGroup::ASSOCIATION_DATA_DRIVE,
                             group->GetDataDrives());
    return Core::OperationReturn();
}

std::string AssociationMirrorGroupPhysicalDrive::pNameImpl() const
{
    return Interface::StorageMod::MirrorGroup::OPERATION_ASSOCIATION_MIRROR_GROUP_PHYSICAL_DRIVE;
}

} // namespace Operations
