/*
 * Publishes a logical drive's caching attributes from its configuration reply and from further
 * controller commands. publishCaching first records whether the controller's array accelerator
 * serves the drive and clears the SSD-cache attributes left by an earlier pass. It then takes one
 * of two paths: with SSD caching supported, publishCachedRole reads the pair's statistics and
 * settings; otherwise publishConfiguredRole uses the configuration alone. Both paths report
 * whether the drive is a primary served by an SSD cache. That answer, together with the
 * accelerator state, picks the accelerator value published last.
 */
#include "operations/info/ReadLogicalDriveInfo.h"

#include "commands/BmicLeafCommands.h"
#include "commands/BmicTraits.h"
#include "commands/ControllerCommand.h"
#include "operations/OwningController.h"
#include "operations/info/LogicalDriveCacheStatistics.h"
#include "operations/info/LogicalDriveProgress.h"
#include "schema/LogicalDrive.h"
#include "schema/LogicalDriveAttributes.h"
#include "schema/vocabulary/LogicalDriveInfoNames.h"
#include "structures/DriveMapTemplates.h"
#include "structures/payloads/LogicalUnitCachePayloads.h"

#include <algorithm>
#include <string>

namespace Operations {

namespace {

namespace Names = Interface::StorageMod::LogicalDrive;
namespace Controller = Interface::StorageMod::ArrayController;

const std::uint32_t CACHING_MEMBERS_END = 268;
const unsigned char CACHE_UNIT = 0x01;
const unsigned char PRIMARY_UNIT = 0x02;
const unsigned char IO_BYPASS = 0x08;
const unsigned char DESTROYED = 16;

struct Code {
    unsigned code;
    const char* text;
};

// The cache-state codes are single bits, so a value with more than one bit set, such as 5, finds
// no row and publishes the unknown state.
const Code CACHE_STATES[] = {
    {1, Names::ATTR_VALUE_LU_CACHE_STATE_GOOD},
    {2, Names::ATTR_VALUE_LU_CACHE_STATE_LIMITED},
    {3, Names::ATTR_VALUE_LU_CACHE_STATE_DDR_UNSAFE},
    {4, Names::ATTR_VALUE_LU_CACHE_STATE_CACHE_LUN_OFFLINE},
    {8, Names::ATTR_VALUE_LU_CACHE_STATE_PRIMARY_LUN_OFFLINE},
    {16, Names::ATTR_VALUE_LU_CACHE_STATE_DESTROYED},
    {32, Names::ATTR_VALUE_LU_CACHE_STATE_FLUSHING},
    {64, Names::ATTR_VALUE_LU_CACHE_STATE_CONFIGURING},
    {128, Names::ATTR_VALUE_LU_CACHE_STATE_PAIR_FAIL_AT_POWERUP},
};

const Code ALGORITHMS[] = {
    {1, Names::ATTR_VALUE_CACHE_ALGORITHM_HASHING},
    {2, Names::ATTR_VALUE_CACHE_ALGORITHM_HASHING2},
    {3, Names::ATTR_VALUE_CACHE_ALGORITHM_REGIONAL},
    {4, Names::ATTR_VALUE_CACHE_ALGORITHM_SIMPLE},
};

const Code WRITE_POLICIES[] = {
    {1, Names::ATTR_VALUE_CACHE_WRITE_POLICY_READONLY},
    {2, Names::ATTR_VALUE_CACHE_WRITE_POLICY_WRITETHROUGH},
    {3, Names::ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACK},
};

const Code REQUESTED_POLICIES[] = {
    {1, Names::ATTR_VALUE_CACHE_WRITE_POLICY_REQUESTED_READONLY},
    {2, Names::ATTR_VALUE_CACHE_WRITE_POLICY_REQUESTED_WRITETHROUGH},
    {3, Names::ATTR_VALUE_CACHE_WRITE_POLICY_REQUESTED_WRITEBACK},
};

// Reasons 2 and 3 both map to the no-license status.
const Code POLICY_REASONS[] = {
    {0, Names::ATTR_VALUE_CACHE_WRITE_POLICY_STATUS_OK},
    {1, Names::ATTR_VALUE_CACHE_WRITE_POLICY_STATUS_DDR_UNSAFE},
    {2, Names::ATTR_VALUE_CACHE_WRITE_POLICY_STATUS_NO_LICENSE},
    {3, Names::ATTR_VALUE_CACHE_WRITE_POLICY_STATUS_NO_LICENSE},
    {4, Names::ATTR_VALUE_CACHE_WRITE_POLICY_STATUS_CACHE_LUN_DEGRADED},
    {5, Names::ATTR_VALUE_CACHE_WRITE_POLICY_STATUS_DDR_UNSAFE_AND_LUN_DEGRADED},
    {6, Names::ATTR_VALUE_CACHE_WRITE_POLICY_STATUS_NO_LICENSE_AND_LUN_DEGRADED},
};

template <std::size_t N>
const char* textOf(const Code (&table)[N], unsigned code, const char* otherwise)
{
    // A linear search by code; a code not in the table gives the caller's fallback text.
    for (const Code& row : table)
        if (row.code == code)
            return row.text;
    return otherwise;
}

void publish(Core::Device& device, const char* name, const Core::AttributeValue& value)
{
    device.addAttribute(Core::Attribute(name, value), false);
}

// The logical drive is served by the controller's own cache: the accelerator is on and its
// bit of the cache-disabled map is clear.
bool arrayAcceleratorEnabled(Schema::LogicalDrive& drive, unsigned short number)
{
    SenseControllerCommand<SenseControllerCacheConfigStatusTrait> status;
    // A failed command or a set disable flag means the accelerator is off for every logical drive.
    if (!status.execute(drive) || status.getPayload()->bDisableFlag != 0)
        return false;
    const LogicalDriveDriveMapTemplate2<Common::copy_ptr<_CACHE_CONFIG_STATUS>, 0, 4, 9, 2> disabled(
        status.getPayload(), drive.getMaxLogicalDevices());
    // A set bit for this drive number in the disabled map means the accelerator skips this drive.
    return !disabled.isSet(number);
}

// The state, dirty lines and flush progress of the pair; true when the cache is destroyed.
bool publishStatistics(Schema::LogicalDrive& drive, unsigned short number, unsigned char bits)
{
    _LU_CACHE_STATS stats;
    // When the read fails, nothing is published and the drive is treated as not destroyed.
    if (!readCacheStatistics(drive, number, false, stats))
        return false;
    publish(drive, Names::ATTR_NAME_LU_CACHE_STATE, textOf(CACHE_STATES, stats.bCacheState, Names::ATTR_VALUE_LU_CACHE_STATE_UNKNOWN));
    // Dirty lines are published only for a drive that is a cache unit or a primary unit.
    if ((bits & (CACHE_UNIT | PRIMARY_UNIT)) != 0)
        publish(drive, Names::ATTR_NAME_DIRTY_CACHE_LINES, std::to_string(stats.dwDirtyCacheLines));
    const std::uint32_t starting = stats.dwStartingDirtyCacheLines;
    // A zero starting count publishes neither value, which also keeps the division below from
    // dividing by zero.
    if (starting != 0) {
        publish(drive, Names::ATTR_NAME_STARTING_DIRTY_CACHE_LINES, std::to_string(starting));
        // The flushed share of the lines dirty when the flush began; more dirty lines than
        // then is no progress.
        const double dirty = std::min<double>(stats.dwDirtyCacheLines, starting);
        // With 200 starting lines and 50 dirty lines the share is (200 - 50) / 200 = 0.75; with
        // 300 dirty lines the count is clamped to 200 and the share is 0.
        publish(drive, Names::ATTR_NAME_CACHE_FLUSH_PROGRESS_PERCENT, percentText((starting - dirty) / starting));
    }
    // Code 16 is the destroyed state in the table above, and this result feeds roleOf.
    return stats.bCacheState == DESTROYED;
}

enum Role { NO_ROLE, CACHE_ROLE, PRIMARY_ROLE };

// Publishes the role; true when the logical drive is a primary served by a cache.
bool publishRole(Schema::LogicalDrive& drive, Role role, unsigned short number, unsigned short other)
{
    const bool cache = role == CACHE_ROLE;
    publish(drive, Names::ATTR_NAME_CACHING_ASSOCIATION,
            cache ? Names::ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN : Names::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN);
    // As a cache, drive 3 paired with unit 7 publishes primary 7 and cache 3; as a primary, it
    // publishes primary 3 and cache 7.
    publish(drive, Names::ATTR_NAME_PRIMARY_LUN, cache ? other : number);
    publish(drive, Names::ATTR_NAME_CACHE_LUN, cache ? number : other);
    return !cache;
}

void publishWritePolicy(Schema::LogicalDrive& drive, const _LOGICAL_DRIVE_CONFIG& config)
{
    publish(drive, Names::ATTR_NAME_CACHE_WRITE_POLICY,
            textOf(WRITE_POLICIES, config.bLUCacheWritePolicy, Names::ATTR_VALUE_CACHE_WRITE_POLICY_UNKNOWN));
}

void publishSettings(Schema::LogicalDrive& drive, unsigned short cacheUnit, const Common::shared_ptr<Core::Device>& controller)
{
    SenseControllerCacheConfigSettings settings(cacheUnit);
    // No write-policy status is published when the command fails or when the controller reports
    // SSD caching version "1".
    if (!settings.execute(drive) || (controller && controller->HasAttributeValue(Controller::ATTR_NAME_SSD_CACHING_VERSION, "1")))
        return;
    const _LU_CACHE_SENSE& sense = *settings.getPayload();
    publish(drive, Names::ATTR_NAME_CACHE_WRITE_POLICY_STATUS,
            textOf(POLICY_REASONS, sense.bWritePolicyReason, Names::ATTR_VALUE_CACHE_WRITE_POLICY_STATUS_UNKNOWN));
    publish(drive, Names::ATTR_NAME_CACHE_WRITE_POLICY_REQUESTED,
            textOf(REQUESTED_POLICIES, sense.bRequestedWritePolicy, Names::ATTR_VALUE_CACHE_WRITE_POLICY_REQUESTED_UNKNOWN));
}

// Without SSD caching the configuration alone tells the role, when it holds the members.
bool publishConfiguredRole(Schema::LogicalDrive& drive, const ReadLogicalDriveInfo::ConfigReply& reply, unsigned short number)
{
    const _LOGICAL_DRIVE_CONFIG& config = *reply;
    const unsigned char bits = config.bLUCacheBits;
    // A configuration of 268 bytes or fewer lacks the caching members, so it is read as no
    // association, the same as a drive with no cache bits.
    if (config.dwFixedStructureLength <= CACHING_MEMBERS_END || bits == 0) {
        publish(drive, Names::ATTR_NAME_CACHING_ASSOCIATION, Names::ATTR_VALUE_CACHING_ASSOCIATION_NONE);
        return false;
    }
    // When bits are set but neither the cache bit nor the primary bit is among them, no
    // association is published at all.
    if ((bits & (CACHE_UNIT | PRIMARY_UNIT)) == 0)
        return false;
    const bool served = publishRole(drive, (bits & CACHE_UNIT) != 0 ? CACHE_ROLE : PRIMARY_ROLE, number,
                                    config.wLUCacheOtherUnitNumber);
    publishWritePolicy(drive, config);
    return served;
}

Role roleOf(unsigned char bits, bool destroyed)
{
    const bool cacheBit = (bits & CACHE_UNIT) != 0;
    const bool primaryBit = (bits & PRIMARY_UNIT) != 0;
    // For a live pair the cache bit wins when both bits are set, so 0x03 gives the cache role.
    if (!destroyed)
        return cacheBit ? CACHE_ROLE : primaryBit ? PRIMARY_ROLE : NO_ROLE;
    // For a destroyed pair, both bits still give the cache role, a lone cache bit (0x01) gives no
    // role, and a primary bit gives the primary role.
    if (cacheBit && primaryBit)
        return CACHE_ROLE;
    return primaryBit ? PRIMARY_ROLE : NO_ROLE;
}

bool publishCachedRole(Schema::LogicalDrive& drive, const ReadLogicalDriveInfo::ConfigReply& reply, unsigned short number,
                       const Common::shared_ptr<Core::Device>& controller)
{
    const _LOGICAL_DRIVE_CONFIG& config = *reply;
    const unsigned char bits = config.bLUCacheBits;
    if (bits == 0) {
        publish(drive, Names::ATTR_NAME_CACHING_ASSOCIATION, Names::ATTR_VALUE_CACHING_ASSOCIATION_NONE);
        return false;
    }
    // The statistics are read before the role is chosen, because a destroyed cache changes which
    // role the bits give.
    const Role role = roleOf(bits, publishStatistics(drive, number, bits));
    if (role == NO_ROLE)
        return false;
    const bool served = publishRole(drive, role, number, config.wLUCacheOtherUnitNumber);
    publishWritePolicy(drive, config);
    // The settings are read from the cache unit: that is the other unit whenever the primary bit
    // is set, even together with the cache bit, and otherwise this drive.
    publishSettings(drive, (bits & PRIMARY_UNIT) != 0 ? config.wLUCacheOtherUnitNumber : number, controller);
    publish(drive, Names::ATTR_NAME_CACHE_ALGORITHM,
            textOf(ALGORITHMS, config.bLUCacheCachingAlgorithm, Names::ATTR_VALUE_CACHE_ALGORITHM_UNKNOWN));
    publish(drive, Names::ATTR_NAME_CACHE_LINE_SIZE, config.dwCacheLineSizeBlocks);
    return served;
}

const char* acceleratorOf(bool enabled, bool served, const _LOGICAL_DRIVE_CONFIG& config)
{
    // The order of tests matters. The controller cache wins only when no SSD cache serves the
    // drive; after that, the I/O bypass flag is checked before the SSD cache. So an enabled
    // accelerator with SSD service and no bypass flag gives the SSD cache value.
    if (enabled && !served)
        return Names::ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_CONTROLLER_CACHE;
    if ((config.bMoreUnitFlags & IO_BYPASS) != 0)
        return Names::ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_IO_BYPASS;
    if (served)
        return Names::ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_SSD_CACHE;
    return Names::ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_ALL_DISABLED;
}

} // namespace

void ReadLogicalDriveInfo::publishCaching(Schema::LogicalDrive& drive, const ConfigReply& reply)
{
    const unsigned short number = Schema::getDriveNumberAttribute(drive);
    const bool enabled = arrayAcceleratorEnabled(drive, number);
    publish(drive, Names::ATTR_NAME_ARRAY_ACCELERATOR,
            enabled ? Names::ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED : Names::ATTR_VALUE_ARRAY_ACCELERATOR_DISABLED);
    const Common::shared_ptr<Core::Device> controller = getOwningArrayController(drive.GetSharedThis());
    const bool supported = controller && controller->HasAttributeValue(Controller::ATTR_NAME_SSD_CACHING_SUPPORTED,
                                                                       Controller::ATTR_VALUE_SSD_CACHING_SUPPORTED_TRUE);
    // These are cleared first so that a drive that lost its pairing, or that takes a path
    // publishing fewer values, keeps nothing from an earlier pass.
    for (const char* name :
         {Names::ATTR_NAME_CACHING_ASSOCIATION, Names::ATTR_NAME_PRIMARY_LUN, Names::ATTR_NAME_CACHE_LUN,
          Names::ATTR_NAME_LU_CACHE_STATE, Names::ATTR_NAME_CACHE_ALGORITHM, Names::ATTR_NAME_CACHE_WRITE_POLICY,
          Names::ATTR_NAME_CACHE_LINE_SIZE, Names::ATTR_NAME_DIRTY_CACHE_LINES, Names::ATTR_NAME_STARTING_DIRTY_CACHE_LINES,
          Names::ATTR_NAME_CACHE_FLUSH_PROGRESS_PERCENT})
        drive.RemoveAttribute(name);
    const bool served = supported ? publishCachedRole(drive, reply, number, controller)
                                  : publishConfiguredRole(drive, reply, number);
    publish(drive, Names::ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR, acceleratorOf(enabled, served, *reply));
}

} // namespace Operations
