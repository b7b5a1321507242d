/*
 * Associates a parity group with its data drives through the shared associateGroupDrives helper,
 * giving it the group's data-drive list and the parity group's own data-drive association name. A
 * device that is not a Schema::ParityGroup is skipped; the visit returns a default result either
 * way.
 */
#include "operations/control/AssociationParityGroupPhysicalDrive.h"

#include "core/OperationReturn.h"
#include "core/vocabulary/StorageMod.h"
#include "core/vocabulary/StorageModOperations.h"
#include "operations/control/DriveGroupAssociation.h"
#include "schema/ParityGroup.h"
#include "schema/vocabulary/ControlNames.h"

namespace Operations {

AssociationParityGroupPhysicalDrive::AssociationParityGroupPhysicalDrive()
    : Core::DeviceAssociationOperation(Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE)
{
}

Core::OperationReturn AssociationParityGroupPhysicalDrive::visit(Core::Device& device)
{
    // Only a successful cast reaches the helper.
    if (const Schema::ParityGroup* group = dynamic_cast<const Schema::ParityGroup*>(&device))
        associateGroupDrives(*this, device, Interface::StorageMod::ParityGroup::ASSOCIATION_DATA_DRIVE,
                             group->GetDataDrives());
    return Core::OperationReturn();
}

std::string AssociationParityGroupPhysicalDrive::pNameImpl() const
{
    return Interface::StorageMod::ParityGroup::OPERATION_ASSOCIATION_PARITY_GROUP_PHYSICAL_DRIVE;
}

} // namespace Operations
