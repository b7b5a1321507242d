/*
 * Associates the visited device with the unassigned physical drives below its owning controller.
 * Each visit builds a predicate flagged RECORD_ON_DEVICE alone and asks the association base to
 * search from whatever getOwningController returns, which can be an array controller, a host-bus
 * adapter or a failed array controller, the device itself included.
 */
#include "operations/control/AssociationArrayControllerPhysicalDrive.h"

#include "core/OperationReturn.h"
#include "core/vocabulary/StorageMod.h"
#include "core/vocabulary/StorageModOperations.h"
#include "operations/FilterControllerStatusNoEncryptionLockoutCheck.h"
#include "operations/OwningController.h"
#include "schema/vocabulary/PhysicalDriveNames.h"

namespace Operations {

namespace {

namespace Drive = Interface::StorageMod::PhysicalDrive;

// This association name has no constant of its own in the vocabulary.
const char* const UNASSIGNED_PHYSICAL_DRIVE = "ASSOCIATION_UNASSIGNED_PHYSICAL_DRIVE";

class ArrayControllerUnassignedDrivePredicate : public Core::DeviceAssociationOperation::AssociationPredicate {
public:
    ArrayControllerUnassignedDrivePredicate() : AssociationPredicate(UNASSIGNED_PHYSICAL_DRIVE, RECORD_ON_DEVICE) {}

    // The visited device is ignored and only the candidate's drive-type attribute decides, so the
    // search root chosen in visit is what limits which drives count.
    bool IsAssociated(Common::shared_ptr<Core::Device>, Common::shared_ptr<Core::Device> candidate) override
    {
        return candidate->HasAttributeValue(Drive::ATTR_NAME_DRIVE_TYPE, Drive::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED);
    }
};

} // namespace

AssociationArrayControllerPhysicalDrive::AssociationArrayControllerPhysicalDrive()
    : Core::DeviceAssociationOperation(Drive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE)
{
}

Core::OperationReturn AssociationArrayControllerPhysicalDrive::visit(Core::Device& device)
{
    const Common::shared_ptr<Core::Device> self = device.GetSharedThis();
    ArrayControllerUnassignedDrivePredicate unassigned;
    // An empty result from getOwningController is passed on as the root unchanged.
    associateWith(self, unassigned, getOwningController(self));
    return Core::OperationReturn();
}

std::string AssociationArrayControllerPhysicalDrive::pNameImpl() const
{
    return Interface::StorageMod::ArrayController::OPERATION_ASSOCIATION_ARRAY_CONTROLLER_PHYSICAL_DRIVE;
}

Common::shared_ptr<Core::Filter> AssociationArrayControllerPhysicalDrive::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new FilterControllerStatusNoEncryptionLockoutCheck());
}

} // namespace Operations
