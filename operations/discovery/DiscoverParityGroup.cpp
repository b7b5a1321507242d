/*
 * For a logical drive whose RAID level is built from groups of drives, reads the mirror drive pair
 * information for that drive. buildParityGroups then forms groups from the array's data drives and
 * that reply, and each group becomes a ParityGroup child. Several conditions end the visit early:
 * no RAID attribute, another level, no array above, no mirror-pair support on the owning
 * controller, or a failed command. In every such case the visit still returns success and adds no
 * groups.
 */
#include "operations/discovery/DiscoverParityGroup.h"

#include "commands/BmicTraits.h"
#include "commands/LogicalDriveCommand.h"
#include "core/DeviceFinder.h"
#include "core/OperationReturn.h"
#include "core/vocabulary/StorageMod.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/OwningController.h"
#include "operations/discovery/ParityGroups.h"
#include "schema/Array.h"
#include "schema/ArrayController.h"
#include "schema/LogicalDrive.h"
#include "schema/LogicalDriveAttributes.h"
#include "schema/ParityGroup.h"
#include "schema/vocabulary/LogicalDriveNames.h"

namespace Operations {

namespace {

namespace Names = Interface::StorageMod::LogicalDrive;

// The levels built from groups of drives, RAID 10's groups being its mirror pairs.
bool hasDriveGroups(const std::string& raid)
{
    return raid == Names::ATTR_VALUE_RAID_50 || raid == Names::ATTR_VALUE_RAID_60 || raid == Names::ATTR_VALUE_RAID_10 ||
           raid == Names::ATTR_VALUE_RAID_10KXM;
}

Schema::Array* arrayAbove(Schema::LogicalDrive& logicalDrive)
{
    Core::DeviceFinder finder(logicalDrive.GetSharedThis());
    finder.AddCriterion(Interface::ZOLTMod::Device::ATTR_NAME_TYPE, Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY);
    return dynamic_cast<Schema::Array*>(finder.FindFirst(Core::DeviceFinder::DIRECTION_UP).get());
}

bool answersMirrorPairs(Schema::LogicalDrive& logicalDrive)
{
    const Schema::ArrayController* controller =
        dynamic_cast<const Schema::ArrayController*>(getOwningArrayController(logicalDrive.GetSharedThis()).get());
    return controller && controller->IsMirrorPairInfoSupported();
}

} // namespace

DiscoverParityGroup::DiscoverParityGroup() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION)
{
}

Core::OperationReturn DiscoverParityGroup::visit(Schema::LogicalDrive& logicalDrive)
{
    Core::OperationReturn result(Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    const std::string raid = logicalDrive.GetAttributeString(Names::ATTR_NAME_RAID);
    // The HasAttribute check is what guards a missing RAID level, not the value read into raid.
    if (!logicalDrive.HasAttribute(Names::ATTR_NAME_RAID) || !hasDriveGroups(raid))
        return result;
    Schema::Array* array = arrayAbove(logicalDrive);
    // Both checks are needed. The array supplies the data drive map, and the controller must
    // support the mirror pair information command.
    if (!array || !answersMirrorPairs(logicalDrive))
        return result;
    SenseLogicalDriveCommand<MirrorDrivePairInfoTrait> pairs(Schema::getDriveNumberAttribute(logicalDrive));
    // A failed command leaves the drive without groups, but the visit still reports success.
    if (!pairs.execute(static_cast<BMICDevice&>(logicalDrive)))
        return result;
    // The first argument is true only for plain RAID 10, not for RAID 10 kxm.
    const ParityGroupMap groups =
        buildParityGroups(raid == Names::ATTR_VALUE_RAID_10, array->GetDataDriveMap(), *pairs.getPayload());
    for (ParityGroupMap::const_iterator group = groups.begin(); group != groups.end(); ++group)
        logicalDrive.AddDevice(Common::shared_ptr<Core::Device>(new Schema::ParityGroup(group->first, group->second)));
    return result;
}

std::string DiscoverParityGroup::pNameImpl() const
{
    return Interface::StorageMod::LogicalDrive::OPERATION_DISCOVER_PARITY_GROUPS;
}

int DiscoverParityGroup::pTypeImpl() const
{
    return TYPE_DISCOVER;
}

} // namespace Operations
