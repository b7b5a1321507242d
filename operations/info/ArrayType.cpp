/*
 * Works out an array's type from the types of its logical-drive children and publishes it. The
 * first logical drive sets a starting type through typeOfFirst, and each later one adjusts it
 * through takeLater. A split-mirror primary or backup result is then checked against the partner
 * side's logical-drive count. A mismatch, or a mixed result, demotes the array and retypes all its
 * logical drives. Cache arrays keep their existing type.
 */
#include "operations/info/ReadArrayInfo.h"

#include "core/DeviceFinder.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/info/ReadLogicalDriveInfo.h"
#include "schema/Array.h"
#include "schema/vocabulary/ArrayInfoNames.h"
#include "schema/vocabulary/LogicalDriveInfoNames.h"

#include <string>

namespace Operations {

namespace {

namespace Names = Interface::StorageMod::Array;
namespace Volume = Interface::StorageMod::LogicalDrive;

// A null device gives an empty list.
Core::DeviceList logicalDrivesAtOrBelow(const Common::shared_ptr<Core::Device>& device)
{
    Core::DeviceList found;
    if (!device)
        return found;
    Core::DeviceFinder finder(device);
    finder.AddCriterion(Interface::ZOLTMod::Device::ATTR_NAME_TYPE, Volume::ATTR_VALUE_TYPE_LOGICAL_DRIVE);
    finder.Find(found, Core::DeviceFinder::DIRECTION_DOWN);
    return found;
}

std::size_t countOf(const Core::DeviceList& devices)
{
    std::size_t count = 0;
    for (Core::DeviceList::const_iterator it = devices.begin(); it != devices.end(); ++it)
        ++count;
    return count;
}

// The array type a first logical drive of each type starts from.
const char* typeOfFirst(const std::string& type)
{
    if (type == Volume::ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_PRIMARY)
        return Names::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_PRIMARY;
    if (type == Volume::ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP)
        return Names::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP;
    if (type == Volume::ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN)
        return Names::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN;
    if (type == Volume::ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE)
        return Names::ATTR_VALUE_ARRAY_TYPE_CACHE;
    // Any unrecognised logical drive type starts the array as data.
    return Names::ATTR_VALUE_ARRAY_TYPE_DATA;
}

bool is(const std::string& value, const char* wanted)
{
    return value == wanted;
}

// What a later logical drive does to the type so far.
void takeLater(const std::string& type, std::string& arrayType, bool& mixed)
{
    const bool backupAlready = is(arrayType, Names::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP) ||
                               is(arrayType, Names::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN);
    // A backup orphan always wins. A backup replaces anything but a backup or orphan. A primary
    // after any type other than primary, backup or orphan demotes to data and marks it mixed; for
    // example, data then primary gives data and mixed. Data and cache drives change nothing.
    if (is(type, Volume::ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN)) {
        arrayType = Names::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN;
    } else if (is(type, Volume::ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP)) {
        if (!backupAlready)
            arrayType = Names::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP;
    } else if (is(type, Volume::ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_PRIMARY)) {
        if (!backupAlready && !is(arrayType, Names::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_PRIMARY)) {
            arrayType = Names::ATTR_VALUE_ARRAY_TYPE_DATA;
            mixed = true;
        }
    }
}

// Whether the other side of the split mirror holds as many logical drives as this array.
bool pairsUp(const Core::DeviceList& drives)
{
    // An empty list counts as paired.
    if (drives.begin() == drives.end())
        return true;
    const Common::shared_ptr<Core::Device> partner = ReadLogicalDriveInfo::findSplitMirrorPartner(*drives.begin());
    // Counts the logical drives at or below the parent of the first drive's partner; a missing
    // partner or parent counts 0, so a non-empty list then fails to pair. For example, 2 here and
    // 2 there pairs up.
    const std::size_t others =
        partner && partner->HasParent() ? countOf(logicalDrivesAtOrBelow(partner->GetParent())) : 0;
    return others == countOf(drives);
}

void setDriveTypes(const Core::DeviceList& drives, const char* type)
{
    for (Core::DeviceList::const_iterator it = drives.begin(); it != drives.end(); ++it)
        (*it)->SetAttribute(Core::Attribute(Volume::ATTR_NAME_LOGICAL_DRIVE_TYPE, Core::AttributeValue(type)));
}

} // namespace

void ReadArrayInfo::publishArrayType(Schema::Array& array)
{
    // Returning before the removal leaves a cache array's type attribute untouched.
    if (array.HasAttributeValue(Names::ATTR_NAME_ARRAY_TYPE, Names::ATTR_VALUE_ARRAY_TYPE_CACHE))
        return;
    array.RemoveAttribute(Names::ATTR_NAME_ARRAY_TYPE);
    std::string type = Names::ATTR_VALUE_ARRAY_TYPE_DATA;
    bool first = true;
    bool mixed = false;
    for (Core::DeviceList::iterator child = array.ChildrenBegin(); child != array.ChildrenEnd(); ++child) {
        if (!(*child)->HasAttributeValue(Interface::ZOLTMod::Device::ATTR_NAME_TYPE, Volume::ATTR_VALUE_TYPE_LOGICAL_DRIVE))
            continue;
        // A logical drive without a type forces the array to data and stops the walk; the type
        // attribute is set again at the end.
        if (!(*child)->HasAttribute(Volume::ATTR_NAME_LOGICAL_DRIVE_TYPE)) {
            type = Names::ATTR_VALUE_ARRAY_TYPE_DATA;
            break;
        }
        const std::string driveType = (*child)->GetAttributeString(Volume::ATTR_NAME_LOGICAL_DRIVE_TYPE);
        if (first)
            type = typeOfFirst(driveType);
        else
            takeLater(driveType, type, mixed);
        first = false;
    }
    const bool splitSide = is(type, Names::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_PRIMARY) ||
                           is(type, Names::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP);
    // Backup orphan is not a split side, so an orphan array is never re-checked or retyped here.
    if (splitSide || (mixed && is(type, Names::ATTR_VALUE_ARRAY_TYPE_DATA))) {
        const Core::DeviceList drives = logicalDrivesAtOrBelow(array.GetSharedThis());
        // A mixed data array always retypes its drives to data. An unpaired backup becomes an
        // orphan, and an unpaired primary becomes data.
        if (!splitSide || !pairsUp(drives)) {
            const bool backup = is(type, Names::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP);
            type = backup ? Names::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN : Names::ATTR_VALUE_ARRAY_TYPE_DATA;
            setDriveTypes(drives, backup ? Volume::ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN
                                         : Volume::ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA);
        }
    }
    array.SetAttribute(Core::Attribute(Names::ATTR_NAME_ARRAY_TYPE, Core::AttributeValue(type)));
}

} // namespace Operations
