/*
 * Works out and publishes a logical drive's type: cache, data, or the primary, backup or
 * orphaned-backup half of a split mirror. publishLogicalDriveType reads the configuration's
 * property byte and lets the cache bit win. Only drives that carry both signature attributes go on
 * to splitMirrorType. That function finds the partner through findSplitMirrorPartner and judges it
 * by its hidden flag, backup timestamp and status.
 */
#include "operations/info/ReadLogicalDriveInfo.h"

#include "commands/BmicTraits.h"
#include "commands/LogicalDriveCommand.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/ExecuteAndReport.h"
#include "operations/OwningController.h"
#include "schema/ArrayController.h"
#include "schema/LogicalDrive.h"
#include "schema/LogicalDriveAttributes.h"
#include "schema/vocabulary/LogicalDriveInfoNames.h"

namespace Operations {

namespace {

namespace Names = Interface::StorageMod::LogicalDrive;

// The two property-byte bits that publishLogicalDriveType masks: 0x02 passes the backup flag to
// splitMirrorType, and 0x04 selects the cache type.
const unsigned char SPLIT_MIRROR_BACKUP = 0x02;
const unsigned char CACHE_LOGICAL_UNIT = 0x04;

// The configuration's logical-drive property byte; 0 when the configuration cannot be read.
unsigned char logicalDriveProperty(Schema::LogicalDrive& drive)
{
    SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> configuration(Schema::getDriveNumberAttribute(drive));
    // Both the execution and the reported status must succeed. Either failure yields 0, which
    // clears both bits.
    Core::OperationReturn dropped;
    if (!executeAndReport(configuration, drive, dropped) || !dropped.IsSuccess())
        return 0;
    return configuration.getPayload()->bLogicalDriveProperty;
}

bool hidden(const Core::Device& drive)
{
    return drive.HasAttributeValue(Names::ATTR_NAME_IS_VOLUME_HIDDEN, Names::ATTR_VALUE_IS_VOLUME_HIDDEN_TRUE);
}

const char* splitMirrorType(Schema::LogicalDrive& drive, bool backup)
{
    const Common::shared_ptr<Core::Device> partner = ReadLogicalDriveInfo::findSplitMirrorPartner(drive.GetSharedThis());
    const bool paired =
        partner && Schema::isSplitMirrorPartner(drive, getOwningArrayController(drive.GetSharedThis()), *partner);
    // Unpaired means no partner was found or the schema rejects it. A backup-marked drive is then
    // an orphan, and any other drive stays data.
    if (!paired)
        return backup ? Names::ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN
                      : Names::ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA;
    const bool stamped = partner->HasAttribute(Names::ATTR_NAME_BACKUP_TIMESTAMP);
    // A paired backup is a live backup only while its partner is visible, unstamped and not
    // failed; any one of these failing makes it an orphan. A paired non-backup is primary only
    // when the partner is both hidden and stamped.
    if (backup)
        return !hidden(*partner) && !stamped &&
                       !partner->HasAttributeValue(Names::ATTR_NAME_STATUS, Names::ATTR_VALUE_STATUS_FAILED)
            ? Names::ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP
            : Names::ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN;
    return hidden(*partner) && stamped ? Names::ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_PRIMARY
                                       : Names::ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA;
}

} // namespace

void ReadLogicalDriveInfo::publishLogicalDriveType(Schema::LogicalDrive& drive)
{
    // The type is removed first and always set again at the end, so exactly one value stands after
    // each call.
    drive.RemoveAttribute(Names::ATTR_NAME_LOGICAL_DRIVE_TYPE);
    const unsigned char property = logicalDriveProperty(drive);
    const char* type = Names::ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA;
    // Because the cache bit is tested before the signatures, property 0x06 gives cache, never a
    // split-mirror type.
    if ((property & CACHE_LOGICAL_UNIT) != 0)
        type = Names::ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE;
    else if (drive.HasAttribute(Names::ATTR_NAME_SIGNATURE) && drive.HasAttribute(Names::ATTR_NAME_SIGNATURE_OTHER))
        type = splitMirrorType(drive, (property & SPLIT_MIRROR_BACKUP) != 0);
    drive.SetAttribute(Core::Attribute(Names::ATTR_NAME_LOGICAL_DRIVE_TYPE, Core::AttributeValue(type)));
}

Common::shared_ptr<Core::Device> ReadLogicalDriveInfo::findSplitMirrorPartner(const Common::shared_ptr<Core::Device>& drive)
{
    if (!drive || !drive->HasAttribute(Names::ATTR_NAME_SIGNATURE) || !drive->HasAttribute(Names::ATTR_NAME_SIGNATURE_OTHER))
        return Common::shared_ptr<Core::Device>();
    const Common::shared_ptr<Core::Device> controller = getOwningController(drive->GetParent());
    if (!controller)
        return controller;
    // Logical drives live in arrays only, and the controller keeps its arrays last among its
    // children: the search reads those arrays' drives alone, in the order a walk of the whole
    // controller meets them, not every drive and enclosure of the controller once per drive.
    const Core::DeviceList::iterator end = controller->ChildrenEnd();
    // Walks back from the end while children are logical, leaving array on the first trailing
    // logical child. With none, array stays at end and the search finds nothing.
    Core::DeviceList::iterator array = end;
    while (array != controller->ChildrenBegin()) {
        Core::DeviceList::iterator before = array;
        --before;
        if (!Schema::isLogical(*before))
            break;
        array = before;
    }
    // The partner is the first present logical drive, in a present array, whose signature equals
    // this drive's other signature.
    const std::string wanted = drive->GetAttributeString(Names::ATTR_NAME_SIGNATURE_OTHER);
    for (; array != end; ++array) {
        if (!(*array)->IsPresent())
            continue;
        for (Core::DeviceList::iterator it = (*array)->ChildrenBegin(); it != (*array)->ChildrenEnd(); ++it) {
            if ((*it)->IsPresent() &&
                (*it)->HasAttributeValue(Interface::ZOLTMod::Device::ATTR_NAME_TYPE,
                                         Names::ATTR_VALUE_TYPE_LOGICAL_DRIVE) &&
                (*it)->HasAttributeValue(Names::ATTR_NAME_SIGNATURE, wanted))
                return *it;
        }
    }
    return Common::shared_ptr<Core::Device>();
}

} // namespace Operations
