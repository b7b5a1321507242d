/*
 * Associates a drive group with its member physical drives. associateGroupDrives wraps the group's
 * data drive numbers in a predicate and passes that single predicate to the operation's
 * CreateAssociations. The search runs below the group's owning controller.
 */
#include "operations/control/DriveGroupAssociation.h"

#include "common/List.h"
#include "operations/OwningController.h"
#include "schema/PhysicalDrive.h"

namespace Operations {

DataDriveGroupPredicate::DataDriveGroupPredicate(const char* name, const Schema::DataDriveList& dataDrives)
    : AssociationPredicate(name, RECORD_ON_DEVICE)
{
    // The numbers are copied into a set, so duplicates collapse and each candidate test is one
    // lookup.
    for (Schema::DataDriveList::const_iterator drive = dataDrives.begin(); drive != dataDrives.end(); ++drive)
        m_dataDrives.insert(*drive);
}

bool DataDriveGroupPredicate::IsAssociated(Common::shared_ptr<Core::Device>, Common::shared_ptr<Core::Device> candidate)
{
    // A candidate that is not a Schema::PhysicalDrive object never matches, whatever its type
    // attribute says.
    const Schema::PhysicalDrive* drive = dynamic_cast<const Schema::PhysicalDrive*>(candidate.get());
    return drive != nullptr && m_dataDrives.count(drive->GetDriveNumber()) != 0;
}

void associateGroupDrives(Core::DeviceAssociationOperation& operation, Core::Device& group, const char* name,
                          const Schema::DataDriveList& dataDrives)
{
    const Common::shared_ptr<Core::Device> self = group.GetSharedThis();
    DataDriveGroupPredicate members(name, dataDrives);
    // The list holds a raw pointer to members; both are locals here, so members outlives the
    // CreateAssociations call.
    Common::list<Core::DeviceAssociationOperation::AssociationPredicate*> predicates;
    predicates.push_back(&members);
    Common::shared_ptr<Core::Device> root = getOwningController(self);
    operation.CreateAssociations(self, predicates, root);
}

} // namespace Operations
