/*
 * Associates an array with the physical drives its data, spare and transient maps name, recorded
 * on both sides. A visit on anything other than a Schema::Array does nothing; otherwise three
 * stack predicates, one per map, go together to CreateAssociations, which searches from the
 * array's owning controller. A drive whose number is set in two maps matches both roles.
 */
#include "operations/control/AssociationArrayPhysicalDrive.h"

#include "common/List.h"
#include "core/OperationReturn.h"
#include "core/vocabulary/StorageMod.h"
#include "core/vocabulary/StorageModOperations.h"
#include "operations/OwningController.h"
#include "schema/Array.h"
#include "schema/PhysicalDrive.h"
#include "schema/vocabulary/ControlNames.h"

namespace Operations {

namespace {

namespace ArrayNames = Interface::StorageMod::Array;

// A drive belongs when its number is set in one of the array's maps.
class DriveMapPredicate : public Core::DeviceAssociationOperation::AssociationPredicate {
public:
    // The map is held by reference, not copied, so it must stay alive while the predicate is used;
    // visit keeps both within one call.
    DriveMapPredicate(const char* name, const PhysicalDriveMap& map)
        : AssociationPredicate(name, RECORD_ON_DEVICE | RECORD_ON_CANDIDATE), m_map(map)
    {
    }

    bool IsAssociated(Common::shared_ptr<Core::Device>, Common::shared_ptr<Core::Device> candidate) override
    {
        // A candidate that is not a Schema::PhysicalDrive object never matches; otherwise its
        // drive number is the query, e.g. drive 5 matches when the map reports 5 as set.
        const Schema::PhysicalDrive* drive = dynamic_cast<const Schema::PhysicalDrive*>(candidate.get());
        return drive != nullptr && m_map.isSet(drive->GetDriveNumber());
    }

private:
    const PhysicalDriveMap& m_map;
};

} // namespace

AssociationArrayPhysicalDrive::AssociationArrayPhysicalDrive()
    : Core::DeviceAssociationOperation(Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE)
{
}

Core::OperationReturn AssociationArrayPhysicalDrive::visit(Core::Device& device)
{
    const Schema::Array* array = dynamic_cast<const Schema::Array*>(&device);
    if (array == nullptr)
        return Core::OperationReturn();
    DriveMapPredicate data(ArrayNames::ASSOCIATION_DATA_DRIVE, array->GetDataDriveMap());
    DriveMapPredicate spare(ArrayNames::ASSOCIATION_SPARE_DRIVE, array->GetSpareDriveMap());
    DriveMapPredicate transient(ArrayNames::ASSOCIATION_TRANSIENT_DATA_DRIVE, array->GetTransientDataDriveMap());
    Common::list<AssociationPredicate*> predicates;
    predicates.push_back(&data);
    predicates.push_back(&spare);
    predicates.push_back(&transient);
    const Common::shared_ptr<Core::Device> self = device.GetSharedThis();
    Common::shared_ptr<Core::Device> root = getOwningController(self);
    CreateAssociations(self, predicates, root);
    return Core::OperationReturn();
}

std::string AssociationArrayPhysicalDrive::pNameImpl() const
{
    return ArrayNames::OPERATION_ASSOCIATION_ARRAY_PHYSICAL_DRIVE;
}

} // namespace Operations
