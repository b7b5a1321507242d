/*
 * Attaches MirrorGroup children to a mirrored logical drive. visit checks the RAID level, finds
 * the owning array controller and the array above the drive, and reads the mirror-pair table for
 * the drive's number. twoWayGroups or threeWayGroups then split the array's data drives, and
 * addGroups numbers the resulting lists from 0. Every path returns success, so a missing
 * controller, array, support or table only means no groups.
 */
#include "operations/info/DiscoverMirrorGroup.h"

#include "commands/BmicTraits.h"
#include "commands/LogicalDriveCommand.h"
#include "common/Stack.h"
#include "core/DeviceFinder.h"
#include "core/OperationReturn.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/OwningController.h"
#include "operations/DriveSets.h"
#include "operations/info/ReplyEntries.h"
#include "schema/Array.h"
#include "schema/ArrayController.h"
#include "schema/LogicalDrive.h"
#include "schema/LogicalDriveAttributes.h"
#include "schema/MirrorGroup.h"
#include "schema/vocabulary/LogicalDriveNames.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace Operations {

namespace {

namespace Names = Interface::StorageMod::LogicalDrive;

typedef Common::copy_ptr<_MIRROR_DRIVE_PAIR_INFO> PairReply;

// Drive numbers below this count read the fixed table; higher ones read the extended table at
// wOffsetToExtendedPairedDrive.
const unsigned PAIR_TABLE_ENTRIES = sizeof(_MIRROR_DRIVE_PAIR_INFO::pwPairedDrive) / sizeof(std::uint16_t);
// Three-way set numbers must be below MIRROR_SETS, and each set holds SET_SIZE drives.
const unsigned MIRROR_SETS = 96;
const unsigned SET_SIZE = 3;

bool isLevel(const std::string& raid, std::initializer_list<const char*> levels)
{
    return std::find_if(levels.begin(), levels.end(), [&raid](const char* level) { return raid == level; }) != levels.end();
}

Schema::Array* arrayAbove(Schema::LogicalDrive& drive)
{
    Core::DeviceFinder finder(drive.GetSharedThis());
    finder.AddCriterion(Interface::ZOLTMod::Device::ATTR_NAME_TYPE, Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY);
    return dynamic_cast<Schema::Array*>(finder.FindFirst(Core::DeviceFinder::DIRECTION_UP).get());
}

// The table's entry of a drive: the fixed table up to drive 255, the extended one beyond; false
// when the reply does not hold it.
bool pairEntry(const PairReply& reply, unsigned drive, std::uint16_t& entry)
{
    std::uint64_t value = 0;
    const bool read = drive < PAIR_TABLE_ENTRIES
        ? replyNumber(reply, offsetof(_MIRROR_DRIVE_PAIR_INFO, pwPairedDrive) + 2u * drive, 2, value)
        : replyEntry(reply, reply->wOffsetToExtendedPairedDrive, drive, 2, value);
    entry = static_cast<std::uint16_t>(value);
    return read;
}

std::vector<unsigned> dataDrives(const Schema::Array& array)
{
    std::vector<unsigned> drives;
    const PhysicalDriveMap& map = array.GetDataDriveMap();
    // Numbers come in ascending order and stop at 0xFFFF so they fit the unsigned short drive
    // lists.
    for (std::uint32_t number = 0; number < driveCapacity(map) && number <= 0xFFFF; ++number)
        if (map.isSet(number))
            drives.push_back(number);
    return drives;
}

bool listed(const Schema::DataDriveList& list, unsigned short drive)
{
    return std::find(list.begin(), list.end(), drive) != list.end();
}

void addGroups(Schema::LogicalDrive& drive, const std::vector<Schema::DataDriveList>& groups)
{
    for (std::size_t number = 0; number < groups.size(); ++number)
        drive.AddDevice(Common::shared_ptr<Core::Device>(
            new Schema::MirrorGroup(static_cast<unsigned char>(number), groups[number])));
}

// The first drive of each pair, and its partner.
std::vector<Schema::DataDriveList> twoWayGroups(const std::vector<unsigned>& drives, const PairReply& reply)
{
    std::vector<Schema::DataDriveList> groups(2);
    for (unsigned drive : drives) {
        std::uint16_t partner = 0;
        // With drives 0 and 1 paired, drive 0 adds 0 to group 0 and 1 to group 1; drive 1 is then
        // found in group 1 and skipped, so each pair appears once.
        if (listed(groups[1], static_cast<unsigned short>(drive)) || !pairEntry(reply, drive, partner))
            continue;
        groups[0].push_back(static_cast<unsigned short>(drive));
        groups[1].push_back(partner);
    }
    return groups;
}

// The drives of each mirror set, in the order they came, lowest to group 2; empty when the
// sets are not whole or not numbered 0 upwards.
std::vector<Schema::DataDriveList> threeWayGroups(const std::vector<unsigned>& drives, const PairReply& reply)
{
    // Each set's drives are stacked in ascending order, so popping yields the highest first.
    std::vector<Common::stack<unsigned short> > sets(MIRROR_SETS);
    unsigned count = 0;
    for (unsigned drive : drives) {
        std::uint16_t set = 0;
        if (!pairEntry(reply, drive, set))
            continue;
        if (set >= MIRROR_SETS)
            return {};
        sets[set].push(static_cast<unsigned short>(drive));
        ++count;
    }
    if (count % SET_SIZE != 0)
        return {};
    std::vector<Schema::DataDriveList> groups(SET_SIZE);
    bool whole = true;
    // Only sets 0 to count/3 - 1 are read; one holding fewer than three drives, as when extra
    // drives crowd into set 5 while set 0 is short, marks the result not whole.
    for (unsigned set = 0; set < count / SET_SIZE; ++set) {
        for (unsigned member = 0; member < SET_SIZE; ++member) {
            if (sets[set].empty()) {
                whole = false;
                break;
            }
            // Member 0, the highest drive, goes to group 2: a set of 3, 7 and 9 puts 9 in group 2,
            // 7 in group 1 and 3 in group 0.
            groups[SET_SIZE - 1 - member].push_back(sets[set].top());
            sets[set].pop();
        }
    }
    return whole ? groups : std::vector<Schema::DataDriveList>();
}

} // namespace

DiscoverMirrorGroup::DiscoverMirrorGroup() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION)
{
}

Core::OperationReturn DiscoverMirrorGroup::visit(Schema::LogicalDrive& drive)
{
    Core::OperationReturn result(Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    const std::string raid = drive.GetAttributeString(Names::ATTR_NAME_RAID);
    const bool threeWay = isLevel(raid, {Names::ATTR_VALUE_RAID_1KXM, Names::ATTR_VALUE_RAID_10KXM});
    // Only RAID 1, 10, 1KXM and 10KXM get groups; any other level, or no RAID attribute, returns
    // success untouched.
    if (!drive.HasAttribute(Names::ATTR_NAME_RAID) || !(threeWay || isLevel(raid, {Names::ATTR_VALUE_RAID_1, Names::ATTR_VALUE_RAID_10})))
        return result;
    const Schema::ArrayController* controller =
        dynamic_cast<const Schema::ArrayController*>(getOwningArrayController(drive.GetSharedThis()).get());
    Schema::Array* array = arrayAbove(drive);
    // Without an owning array controller that supports mirror-pair info, or without an array above
    // the drive, no command is sent.
    if (!controller || !array || !controller->IsMirrorPairInfoSupported())
        return result;
    SenseLogicalDriveCommand<MirrorDrivePairInfoTrait> pairs(Schema::getDriveNumberAttribute(drive));
    if (!pairs.execute(drive))
        return result;
    const std::vector<unsigned> drives = dataDrives(*array);
    // Groups take their drives from the array's data drive map, not from the logical drive itself.
    addGroups(drive, threeWay ? threeWayGroups(drives, pairs.getPayload()) : twoWayGroups(drives, pairs.getPayload()));
    return result;
}

std::string DiscoverMirrorGroup::pNameImpl() const
{
    return Interface::StorageMod::LogicalDrive::OPERATION_DISCOVER_MIRROR_GROUPS;
}

int DiscoverMirrorGroup::pTypeImpl() const
{
    return TYPE_DISCOVER;
}

} // namespace Operations
