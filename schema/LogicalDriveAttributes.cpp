/*
 * Helpers that read and write a logical drive's attributes and its configuration payload. Several
 * answers depend on the controller above the drive: ruling finds the first array controller
 * beneath the owning controller, and supportsLargeDrives decides from it whether 32-bit
 * configuration fields may defer to their 64-bit twins. That ties getDataOffsetAndBlocksPerDrive
 * and setDataOffset to the device tree, not just the payload. Split-mirror matching compares
 * attributes pairwise through crossEqual.
 */
#include "schema/LogicalDriveAttributes.h"

#include "common/List.h"
#include "common/NumberParsing.h"
#include "core/Attribute.h"
#include "core/AttributeValue.h"
#include "core/DeviceFinder.h"
#include "core/vocabulary/StorageMod.h"
#include "core/vocabulary/ZOLTMod.h"
#include "schema/DeviceKey.h"
#include "schema/HeldReply.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "schema/vocabulary/LogicalDriveNames.h"

namespace Schema {

namespace {

namespace Names = Interface::StorageMod::LogicalDrive;
namespace ControllerNames = Interface::StorageMod::ArrayController;

typedef Common::list<Core::AttributeValue> StateList;

// A 32-bit field holding this defers to its 64-bit twin.
const std::uint32_t USE_EXTENDED = 0xFFFFFFFFu;

// The array controller whose capabilities rule a configuration: from the owning controller
// downwards, the first array controller.
Common::shared_ptr<Core::Device> ruling(Core::Device& device)
{
    // The search starts from the parent's owning controller; with no owner the null pointer is
    // returned, and supportsLargeDrives treats that as no support.
    Common::shared_ptr<Core::Device> owner = owningController(device.GetParent());
    if (!owner)
        return owner;
    Core::DeviceFinder finder(owner);
    finder.AddCriterion(Interface::ZOLTMod::Device::ATTR_NAME_TYPE,
                        ControllerNames::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
    // The search runs downward from the owner, and the first device typed as an array controller
    // rules.
    return finder.FindFirst(Core::DeviceFinder::DIRECTION_DOWN);
}

// Without an array controller above, a configuration has no support for large drives.
bool supportsLargeDrives(Core::Device& device)
{
    Common::shared_ptr<Core::Device> controller = ruling(device);
    return controller
        && controller->HasAttributeValue(
               ControllerNames::ATTR_NAME_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED,
               ControllerNames::ATTR_VALUE_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED_TRUE);
}

// Compares attribute mine on a with theirs on b; an attribute absent on either side gives false,
// so two absent values never count as equal.
bool crossEqual(const Core::Device& a, const char* mine, const Core::Device& b, const char* theirs)
{
    return a.HasAttribute(mine) && b.HasAttribute(theirs)
        && a.GetAttributeString(mine) == b.GetAttributeString(theirs);
}

bool bothEqual(const Core::Device& a, const Core::Device& b, const char* name)
{
    return crossEqual(a, name, b, name);
}

bool isRaid(const Core::Device& drive, const char* level)
{
    return drive.HasAttributeValue(Names::ATTR_NAME_RAID, level);
}

bool isMirrored(const Core::Device& drive)
{
    return isRaid(drive, Names::ATTR_VALUE_RAID_1) || isRaid(drive, Names::ATTR_VALUE_RAID_10);
}

// RAID 0 pairs with RAID 0, and with a mirror when n-way mirroring splits mirrors off.
bool levelsPair(const Core::Device& a, const Core::Device& b, bool nWay)
{
    // RAID 1 with RAID 0 pairs only under n-way mirroring, and two mirrors never pair, whatever
    // nWay says.
    if (isRaid(a, Names::ATTR_VALUE_RAID_0))
        return isRaid(b, Names::ATTR_VALUE_RAID_0) || (nWay && isMirrored(b));
    return nWay && isMirrored(a) && isRaid(b, Names::ATTR_VALUE_RAID_0);
}

// A mirror's half under n-way mirroring holds half of the mirror's blocks.
std::uint64_t splitBlocks(const Core::Device& drive, bool nWay)
{
    const std::uint64_t blocks = ToNumber<std::uint64_t>(drive.GetAttributeString(Names::ATTR_NAME_TOTAL_BLOCKS));
    // Example: a RAID 1 drive of 2000 blocks under n-way mirroring compares as 1000, so it matches
    // a RAID 0 drive of 1000 blocks.
    return nWay && isMirrored(drive) ? blocks >> 1 : blocks;
}

bool sameGeometry(const Core::Device& a, const Core::Device& b)
{
    static const char* const GEOMETRY[] = {
        Names::ATTR_NAME_STRIPE_SIZE,
        Names::ATTR_NAME_SECTORS,
        Names::ATTR_NAME_ARRAY_ACCELERATOR,
        Names::ATTR_NAME_DATA_OFFSET,
    };
    // All four attributes must be present and equal on both drives; one missing anywhere fails the
    // match.
    for (const char* name : GEOMETRY)
        if (!bothEqual(a, b, name))
            return false;
    return true;
}

bool sameEncryption(const Core::Device& a, const Core::Device& b)
{
    static const char* const ENCRYPTION_STATES[] = {
        Names::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_KEYWAIT,
        Names::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_REKEY_WAIT,
        Names::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_REKEY_RUNNING,
        Names::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_ENCODE_WAITING,
        Names::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_ENCODE_RUNNING,
    };
    // The encryption attribute itself must be present and equal on both; only when it is on do the
    // key and encode states below have to agree.
    if (!bothEqual(a, b, Names::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION))
        return false;
    if (!a.HasAttributeValue(Names::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION,
                             Names::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON))
        return true;
    for (const char* name : ENCRYPTION_STATES)
        if (!bothEqual(a, b, name))
            return false;
    const char* const volatileKeys = Names::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE;
    // The volatile-keys attribute may be absent from both drives; if it is absent from only one,
    // bothEqual fails.
    if (!a.HasAttribute(volatileKeys) && !b.HasAttribute(volatileKeys))
        return true;
    return bothEqual(a, b, volatileKeys);
}

} // namespace

unsigned short getDriveNumberAttribute(const Core::Device& device)
{
    return ToNumber<unsigned short>(device.GetAttributeString(Names::ATTR_NAME_DRIVE_NUMBER));
}

void addLogicalDriveState(Core::Device& logicalDrive, const std::string& state)
{
    StateList states;
    const Core::AttributeValue current = logicalDrive.GetAttribute(Names::ATTR_NAME_STATE);
    // A value that is not a list leaves states empty, so that value is replaced by a one-entry
    // list.
    if (const StateList* listed = current.GetAs<StateList>())
        states = *listed;
    states.push_back(Core::AttributeValue(state));
    logicalDrive.SetAttribute(Core::Attribute(Names::ATTR_NAME_STATE, Core::AttributeValue(states)));
}

void getDataOffsetAndBlocksPerDrive(Core::Device& device,
                                    const Common::copy_ptr<_LOGICAL_DRIVE_CONFIG>& config,
                                    std::uint64_t& dataOffset, std::uint64_t& blocksPerDrive)
{
    dataOffset = SCHEMA_HOLDS_MEMBER(config, _LOGICAL_DRIVE_CONFIG, dwDataOffset) ? config->dwDataOffset : 0;
    blocksPerDrive =
        SCHEMA_HOLDS_MEMBER(config, _LOGICAL_DRIVE_CONFIG, dwBlocksPerDrive) ? config->dwBlocksPerDrive : 0;
    // Nothing is replaced unless a field reads 0xFFFFFFFF and the controller supports large
    // drives; each field then switches on its own. Example: offset 0xFFFFFFFF with blocks 1000
    // takes the offset from qwExtendedOffsetToData and keeps 1000.
    if ((dataOffset != USE_EXTENDED && blocksPerDrive != USE_EXTENDED) || !supportsLargeDrives(device))
        return;
    if (dataOffset == USE_EXTENDED && SCHEMA_HOLDS_MEMBER(config, _LOGICAL_DRIVE_CONFIG, qwExtendedOffsetToData))
        dataOffset = config->qwExtendedOffsetToData;
    if (blocksPerDrive == USE_EXTENDED
        && SCHEMA_HOLDS_MEMBER(config, _LOGICAL_DRIVE_CONFIG, qwExtendedBlocksPerDrive))
        blocksPerDrive = config->qwExtendedBlocksPerDrive;
}

bool setDataOffset(Core::Device& device, Common::copy_ptr<_LOGICAL_DRIVE_CONFIG>& config,
                   const std::uint64_t& dataOffset)
{
    if (!SCHEMA_HOLDS_MEMBER(config, _LOGICAL_DRIVE_CONFIG, dwDataOffset))
        return false;
    // Values below 0xFFFFFFFF fit the 32-bit field directly, with no controller lookup.
    if (dataOffset < USE_EXTENDED) {
        config->dwDataOffset = static_cast<std::uint32_t>(dataOffset);
        return true;
    }
    if (supportsLargeDrives(device)) {
        if (!SCHEMA_HOLDS_MEMBER(config, _LOGICAL_DRIVE_CONFIG, qwExtendedOffsetToData))
            return false;
        // Example: 0x100000000 with support writes the marker into dwDataOffset and the full value
        // into the twin, which getDataOffsetAndBlocksPerDrive then reads back.
        config->dwDataOffset = USE_EXTENDED;
        config->qwExtendedOffsetToData = dataOffset;
        return true;
    }
    // Without support, 0xFFFFFFFF itself still reads back as it was written.
    if (dataOffset > USE_EXTENDED)
        return false;
    config->dwDataOffset = USE_EXTENDED;
    return true;
}

bool isSplitMirrorPartner(Core::Device& logicalDrive, const Common::shared_ptr<Core::Device>& controller,
                          Core::Device& other)
{
    // A drive is never its own partner; two drives whose number attributes are both absent read as
    // 0 and are rejected here too.
    if (getDriveNumberAttribute(logicalDrive) == getDriveNumberAttribute(other))
        return false;
    // Signatures must cross: each drive's other-signature equals the partner's own signature, both
    // ways, and all four attributes must exist.
    if (!crossEqual(logicalDrive, Names::ATTR_NAME_SIGNATURE_OTHER, other, Names::ATTR_NAME_SIGNATURE)
        || !crossEqual(logicalDrive, Names::ATTR_NAME_SIGNATURE, other, Names::ATTR_NAME_SIGNATURE_OTHER))
        return false;
    // A null controller counts as neither n-way mirroring nor encryption enabled.
    const bool nWay = controller
        && controller->HasAttributeValue(ControllerNames::ATTR_NAME_NWAY_MIRRORING_ENABLED,
                                         ControllerNames::ATTR_VALUE_NWAY_MIRRORING_ENABLED_TRUE);
    if (!levelsPair(logicalDrive, other, nWay))
        return false;
    if (splitBlocks(logicalDrive, nWay) != splitBlocks(other, nWay))
        return false;
    if (!sameGeometry(logicalDrive, other))
        return false;
    const bool encrypting = controller
        && controller->HasAttributeValue(ControllerNames::ATTR_NAME_ENCRYPTION_ENABLED,
                                         ControllerNames::ATTR_VALUE_ENCRYPTION_ENABLED_TRUE);
    // Encryption state is compared only when the controller has encryption enabled.
    return !encrypting || sameEncryption(logicalDrive, other);
}

bool isDataAccessibleStatus(const Core::Device& logicalDrive)
{
    static const char* const INACCESSIBLE[] = {
        Names::ATTR_VALUE_STATUS_FAILED,
        Names::ATTR_VALUE_STATUS_NOT_CONFIGURED,
        Names::ATTR_VALUE_STATUS_WRONG_DRIVE_REPLACED,
        Names::ATTR_VALUE_STATUS_NOT_YET_AVAILABLE,
        Names::ATTR_VALUE_STATUS_DRIVE_IMPROPERLY_CONNECTED,
        Names::ATTR_VALUE_STATUS_EJECTED,
        Names::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS,
        Names::ATTR_VALUE_STATUS_RPI_IN_PROGRESS,
    };
    // Only the listed statuses deny access; a drive with no status attribute or any other status
    // counts as accessible.
    for (const char* status : INACCESSIBLE)
        if (logicalDrive.HasAttributeValue(Names::ATTR_NAME_STATUS, status))
            return false;
    return true;
}

void sortDevicesByAttribute(Core::DeviceList::iterator begin, Core::DeviceList::iterator end,
                            const std::string& name, bool descending)
{
    unsigned int count = 0;
    for (Core::DeviceList::iterator it = begin; it != end; ++it)
        ++count;
    // Bubble sort: each pass carries the largest value (the smallest when descending) to the end
    // of the shrinking unsorted part. Example, ascending 3,1,2: the first pass gives 1,3,2 then
    // 1,2,3; the second finds 1,2 in order.
    for (unsigned int pass = count; pass > 1; --pass) {
        Core::DeviceList::iterator left = begin;
        for (unsigned int index = 1; index < pass; ++index) {
            Core::DeviceList::iterator right = left;
            ++right;
            // Attribute text is parsed again on every comparison; nothing is cached.
            const std::uint64_t leftValue = ToNumber<std::uint64_t>((*left)->GetAttributeString(name));
            const std::uint64_t rightValue = ToNumber<std::uint64_t>((*right)->GetAttributeString(name));
            const bool inOrder = descending ? rightValue < leftValue : leftValue < rightValue;
            if (!inOrder)
                left->swap(*right);
            left = right;
        }
    }
}

unsigned short getLogicalDriveBlockSize(const Core::Device& logicalDrive)
{
    return ToNumber<unsigned short>(logicalDrive.GetAttributeString(Names::ATTR_NAME_BLOCK_SIZE));
}

} // namespace Schema
