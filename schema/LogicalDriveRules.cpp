/*
 * Sizing and stamping rules for logical-drive configuration payloads. Block counts are derived
 * from a requested size and cut to boot, cylinder, 32-bit and 2Gi-block limits; drive parameter
 * tables get geometry and a checksum; timestamps pack the local time into 32 bits.
 * needsExtendedAddressing and setConfigurationVersion read the drive maps through
 * DriveAssignmentMap and SpareAssignmentMap, sized by the transport's physical-device count. The
 * configuration version is the first match in a ladder of feature checks ordered from the newest
 * version down.
 */
#include "schema/LogicalDriveRules.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "common/Time.h"
#include "core/AttributeValue.h"
#include "core/DeviceAssociation.h"
#include "schema/DeviceKey.h"
#include "schema/HeldReply.h"
#include "schema/LogicalDrive.h"
#include "schema/LogicalDriveValueTexts.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "schema/vocabulary/LogicalDriveNames.h"
#include "schema/vocabulary/StorageVolumeNames.h"
#include "structures/DriveMapTemplates.h"

namespace Schema {

namespace {

namespace Names = Interface::StorageMod::LogicalDrive;
namespace ControllerNames = Interface::StorageMod::ArrayController;
namespace VolumeNames = Interface::StorageMod::StorageVolume;

typedef Common::copy_ptr<_LOGICAL_DRIVE_CONFIG> Config;

// The template is given the offset and byte width of the 4-byte map, the 16-byte big map and the
// 2-byte extended-map offset, and is constructed with the transport's physical-device count.
typedef PhysicalDriveDriveMapTemplate3<Config, offsetof(_LOGICAL_DRIVE_CONFIG, dwDriveAssignmentMap), 4,
                                       offsetof(_LOGICAL_DRIVE_CONFIG, pbBigDriveAssignmentMap), 16,
                                       offsetof(_LOGICAL_DRIVE_CONFIG, wOffsetToExtendedDriveAssignmentMap), 2>
    DriveAssignmentMap;
// The spare map uses the same three layouts at the spare members.
typedef PhysicalDriveDriveMapTemplate3<Config, offsetof(_LOGICAL_DRIVE_CONFIG, dwSpareAssignmentMap), 4,
                                       offsetof(_LOGICAL_DRIVE_CONFIG, pbBigSpareAssignmentMap), 16,
                                       offsetof(_LOGICAL_DRIVE_CONFIG, wOffsetToExtendedSpareAssignmentMap), 2>
    SpareAssignmentMap;

const std::uint64_t HEADS = 255;
const std::uint64_t LIMIT_2GI_BLOCKS = 0x80000000ULL;
// Used by maxStripeSize when the controller names no stripe limit.
const std::uint16_t DEFAULT_MAX_STRIPE_SIZE = 512;
// wMaxCylinders holding this means the block count is in qwBigBlocksInLogicalDrive.
const std::uint16_t CYLINDERS_IN_BIG_BLOCKS = 0xFFFF;
// bDriveControl takes this flag for tables of 9 or more heads.
const std::uint8_t DRIVE_CONTROL_MANY_HEADS = 8;
const std::uint8_t MANY_HEADS = 9;
const std::uint16_t NO_PRECOMPENSATION = 0xFFFF;

std::uint64_t roundDownBelowBoundary(std::uint64_t blocks, std::uint8_t sectorsPerTrack)
{
    // Counts under the boot boundary are cut to whole cylinders of 255 heads. Example: 200003
    // blocks at 32 sectors, cylinder 8160 blocks: 200003 mod 8160 = 4163, giving 195840. Other
    // sector counts, and counts at or over the boundary, pass unchanged.
    if (sectorsPerTrack == 32 && blocks < LogicalDrive::MAX_BOOT_BOUNDARY_32)
        return blocks - blocks % (32 * HEADS);
    if (sectorsPerTrack == 63 && blocks < LogicalDrive::MAX_BOOT_BOUNDARY_63)
        return blocks - blocks % (63 * HEADS);
    return blocks;
}

std::uint64_t limitToBootBoundary(std::uint64_t blocks, std::uint8_t sectorsPerTrack)
{
    // Only 32 and 63 sectors per track have a boot boundary; other values leave blocks as they
    // are.
    if (sectorsPerTrack == 32)
        return std::min(blocks, LogicalDrive::MAX_BOOT_BOUNDARY_32);
    if (sectorsPerTrack == 63)
        return std::min(blocks, LogicalDrive::MAX_BOOT_BOUNDARY_63);
    return blocks;
}

unsigned int setBits(const DriveMap& map)
{
    unsigned int count = 0;
    for (std::uint32_t index = 0; index < map.getLength(); ++index)
        count += static_cast<unsigned int>(__builtin_popcount(map.data()[index]));
    return count;
}

std::uint64_t totalBlocks(const _LOGICAL_DRIVE_CONFIG& config)
{
    const _DRIVE_PARAM_TABLE& table = config.logicalDriveParamTable;
    // The cylinder marker makes the 64-bit count authoritative; otherwise the count is cylinders x
    // heads x sectors from the parameter table.
    if (table.wMaxCylinders == CYLINDERS_IN_BIG_BLOCKS)
        return config.qwBigBlocksInLogicalDrive;
    return static_cast<std::uint64_t>(table.wMaxCylinders) * table.bMaxHeads * table.bSectorsPerTrack;
}

// The blocks the configuration puts on each of its data drives; false without a strip size
// or data drives to divide by.
bool blocksPerDrive(std::uint64_t total, std::uint64_t strip, std::uint64_t dataDrives, std::uint64_t& blocks)
{
    if (strip == 0 || dataDrives == 0)
        return false;
    const std::uint64_t stripes = total / (strip * dataDrives);
    // When the whole strips divide evenly among the data drives, each drive gets its full stripes
    // plus the partial strip; otherwise the count rounds up to one more stripe. Example: total
    // 800, strip 128, 3 drives: 6 strips divide evenly, giving 2 x 128 + 32 = 288; a total of 1000
    // gives 7 strips, which do not divide evenly, so 3 x 128 = 384.
    if ((total / strip) % dataDrives == 0)
        blocks = stripes * strip + total % strip;
    else
        blocks = (stripes + 1) * strip;
    return true;
}

bool upperHalfSet(std::uint64_t value)
{
    return (value >> 32) != 0;
}

bool bit(std::uint8_t byte, unsigned int index)
{
    return (byte >> index) & 1;
}

// The configuration version, when a feature that needs more than the basic one is used.
std::uint8_t requiredVersion(const Common::shared_ptr<Core::Device>& controller, BMICDevice& transport,
                             const Config& config)
{
    const _LOGICAL_DRIVE_CONFIG& c = *config;
    const std::uint64_t blocks = c.qwBigBlocksInLogicalDrive;
    // Checks run from the highest version down and the first match wins, so a configuration with
    // alignment set and two spares gets 15, not 7.
    if (c.bLUCacheWritePolicy == 3)
        return 16;
    if (c.bLogicalDriveAlignment != 0)
        return 15;
    if (controller
        && controller->HasAttributeValue(ControllerNames::ATTR_NAME_ENCRYPTION_SUPPORTED,
                                         ControllerNames::ATTR_VALUE_ENCRYPTION_SUPPORTED_TRUE))
        return 15;
    if (bit(c.bMoreUnitFlags, 3))
        return 14;
    if (bit(c.bLogicalDriveProperty, 2) || bit(c.bMoreUnitFlags, 0))
        return 13;
    if (bit(c.bLogicalDriveProperty, 1) || bit(c.bFastParityInitialization, 0))
        return 11;
    if (needsExtendedAddressing(transport, config))
        return 10;
    if (blocks > LogicalDrive::MAX_LOGICAL_DRIVE_BOUNDARY)
        return 9;
    if (c.logicalDriveParamTable.bSectorsPerTrack == 32
        && c.logicalDriveParamTable.wMaxCylinders == LogicalDrive::MAX_CYLINDERS && blocks != 0)
        return 8;
    if (setBits(SpareAssignmentMap(config, transport.getMaxPhysicalDevices())) > 1)
        return 7;
    if (blocks != 0)
        return 5;
    return 4;
}

} // namespace

bool computeLogicalDriveBlocks(const bool& skipSizeLimits, const bool& withoutCylinderLimit,
                               const bool& limitTo2GiBlocks, const std::uint64_t& size,
                               const std::uint8_t& sectorsPerTrack, const std::uint16_t& groupSize,
                               const std::uint16_t& divisor, const std::uint16_t& multiplier,
                               std::uint64_t& result, const bool& limitToBootBoundaryFlag)
{
    // A zero divisor or group size returns before any division, leaving result untouched.
    if (divisor == 0 || groupSize == 0)
        return false;
    const std::uint64_t quotient = size / divisor;
    const std::uint64_t rest = quotient % groupSize;
    // Example: size 100003, divisor 1, group 4, multiplier 2: quotient 100003, rest 3, 100000 x 2
    // + 3 = 200003, then rounded down to 195840 at 32 sectors.
    std::uint64_t blocks = roundDownBelowBoundary((quotient - rest) * multiplier + rest, sectorsPerTrack);
    if (!skipSizeLimits) {
        blocks = std::min(blocks, LogicalDrive::MAX_LOGICAL_DRIVE_BOUNDARY);
        if (!withoutCylinderLimit)
            blocks = std::min(blocks, sectorsPerTrack * HEADS * LogicalDrive::MAX_CYLINDERS);
        else if (limitToBootBoundaryFlag)
            blocks = limitToBootBoundary(blocks, sectorsPerTrack);
    }
    // The 2Gi-block cap applies even when skipSizeLimits is set.
    if (limitTo2GiBlocks)
        blocks = std::min(blocks, LIMIT_2GI_BLOCKS);
    result = blocks;
    return true;
}

void fillDriveParameterTable(_DRIVE_PARAM_TABLE& table, const std::uint8_t& heads,
                             const std::uint8_t& sectorsPerTrack, const std::uint16_t& cylinders)
{
    table.wMaxCylinders = cylinders;
    table.bMaxHeads = heads;
    table.bSectorsPerTrack = sectorsPerTrack;
    table.wLandingZone = cylinders;
    table.bDriveControl = heads >= MANY_HEADS ? DRIVE_CONTROL_MANY_HEADS : 0;
    table.wPreCompCylinder = NO_PRECOMPENSATION;

    unsigned char bytes[sizeof(_DRIVE_PARAM_TABLE)];
    // The bytes are copied after the fields above are written, so the checksum covers the new
    // geometry; bChecksum itself is excluded from the sum.
    std::memcpy(bytes, &table, sizeof(bytes));
    unsigned int sum = 0;
    for (std::size_t index = 0; index < offsetof(_DRIVE_PARAM_TABLE, bChecksum); ++index)
        sum += bytes[index];
    // The checksum is the two's complement of the sum's low byte. Example: a sum of 0x1234 gives
    // 0xCC, and 0x34 + 0xCC = 0x100, which is 0 modulo 256.
    table.bChecksum = static_cast<std::uint8_t>(0u - sum);
}

void packDateTime(std::uint32_t& result)
{
    const Common::time now;
    const tm& local = now.m_local;
    // tm_year counts from 1900 and tm_mon from 0, so both are adjusted to a calendar year and a
    // month of 1-12.
    result = static_cast<std::uint32_t>(local.tm_year + 1900) << 20
        | static_cast<std::uint32_t>(local.tm_mon + 1) << 16
        | static_cast<std::uint32_t>(local.tm_mday) << 11
        | static_cast<std::uint32_t>(local.tm_hour) << 6
        | static_cast<std::uint32_t>(local.tm_min);
}

std::uint32_t packTimeStamp(const std::uint16_t& tag)
{
    const Common::time now;
    const tm& local = now.m_local;
    // Only the low 6 bits of the tag survive; the month stays 0-based here, unlike in
    // packDateTime.
    return static_cast<std::uint32_t>(tag & 0x3F) << 26
        | static_cast<std::uint32_t>(local.tm_mon) << 22
        | static_cast<std::uint32_t>(local.tm_mday) << 17
        | static_cast<std::uint32_t>(local.tm_hour) << 12
        | static_cast<std::uint32_t>(local.tm_min) << 6
        | static_cast<std::uint32_t>(local.tm_sec);
}

bool dataDriveCount(const std::string& raidLevel, const std::uint16_t& drives,
                    const std::uint8_t& parityGroups, std::uint16_t& dataDrives)
{
    const unsigned int d = drives;
    const unsigned int p = parityGroups;
    const bool even = d % 2 == 0;
    const auto write = [&dataDrives](unsigned int count) { dataDrives = static_cast<std::uint16_t>(count); };

    // Each branch writes the data-drive count and returns whether the drive count suits the level.
    // Example: RAID 60 with 12 drives and 3 parity groups makes groups of 4, so 12 - 6 = 6 data
    // drives.
    if (raidLevel == Names::ATTR_VALUE_RAID_61) {
        write(d / 2 - 2);
        return d >= 8 && even;
    }
    if (raidLevel == Names::ATTR_VALUE_RAID_60) {
        const bool suits = d >= 8 && p >= 2 && d % p == 0 && d / p >= 4;
        if (suits)
            write(d - 2 * p);
        return suits;
    }
    if (raidLevel == Names::ATTR_VALUE_RAID_6) {
        write(d - 2);
        return d >= 4;
    }
    if (raidLevel == Names::ATTR_VALUE_RAID_51) {
        write(d / 2 - 1);
        return d >= 6 && even;
    }
    if (raidLevel == Names::ATTR_VALUE_RAID_50) {
        const bool suits = d >= 6 && p >= 2 && d % p == 0 && d / p >= 3;
        if (suits)
            write(d - p);
        return suits;
    }
    if (raidLevel == Names::ATTR_VALUE_RAID_5 || raidLevel == Names::ATTR_VALUE_RAID_4) {
        write(d - 1);
        return d >= 3;
    }
    if (raidLevel == Names::ATTR_VALUE_RAID_1E)
        return false;
    if (raidLevel == Names::ATTR_VALUE_RAID_10) {
        write(d / 2);
        return d >= 4 && even;
    }
    if (raidLevel == Names::ATTR_VALUE_RAID_10KXM) {
        write(d / 3);
        return d >= 6 && d % 3 == 0;
    }
    if (raidLevel == Names::ATTR_VALUE_RAID_1) {
        write(d / 2);
        return d == 2;
    }
    if (raidLevel == Names::ATTR_VALUE_RAID_1KXM) {
        write(d / 3);
        return d == 3;
    }
    if (raidLevel == Names::ATTR_VALUE_RAID_0) {
        write(d);
        return d != 0;
    }
    return false;
}

bool needsExtendedAddressing(BMICDevice& transport, const Common::copy_ptr<_LOGICAL_DRIVE_CONFIG>& config)
{
    // A configuration too short for the 64-bit offset never needs extended addressing.
    if (!SCHEMA_HOLDS_MEMBER(config, _LOGICAL_DRIVE_CONFIG, qwExtendedOffsetToData))
        return false;
    const _LOGICAL_DRIVE_CONFIG& c = *config;
    if (upperHalfSet(c.qwExtendedOffsetToData))
        return true;

    const std::uint16_t drives =
        static_cast<std::uint16_t>(setBits(DriveAssignmentMap(config, transport.getMaxPhysicalDevices())));
    // The RAID level text comes from the low byte of the fault-tolerance mode, the distribution
    // mode and the fault-tolerance drive count.
    const std::string level = raidLevelValue(static_cast<unsigned char>(c.wFaultToleranceMode & 0xFF),
                                             c.bDataDistributionMode, c.wDrivesConsumedForFaultTolerance);
    std::uint16_t dataDrives = 0;
    // Only the written count matters here: where nothing is written dataDrives stays 0, so
    // blocksPerDrive fails and the answer is false.
    dataDriveCount(level, drives, c.bNumberOfParityGroups, dataDrives);
    std::uint64_t blocks = 0;
    // wDistribution serves as the strip size.
    return blocksPerDrive(totalBlocks(c), c.wDistribution, dataDrives, blocks) && upperHalfSet(blocks);
}

void setConfigurationVersion(const Common::shared_ptr<Core::Device>& controller, BMICDevice& transport,
                             Common::copy_ptr<_LOGICAL_DRIVE_CONFIG>& config)
{
    // requiredVersion reads bLUCacheWritePolicy, so a configuration without it is left unstamped.
    if (!SCHEMA_HOLDS_MEMBER(config, _LOGICAL_DRIVE_CONFIG, bLUCacheWritePolicy))
        return;
    config->bGUIMajorVer = 0;
    config->bGUIMinorVer = 0;
    config->bGUIOptions = 8;
    config->bConfigModMajorVer = 4;
    config->bConfigModMajorVer = requiredVersion(controller, transport, config);
}

std::uint16_t maxStripeSize(const Common::shared_ptr<Core::Device>& device)
{
    Common::shared_ptr<Core::Device> controller = owningArrayController(device);
    std::uint16_t largest = 0;
    if (controller) {
        const char* const LIMITS[] = {ControllerNames::ATTR_NAME_RAID_45_STRIPE_SIZE,
                                      ControllerNames::ATTR_NAME_RAID_6_STRIPE_SIZE};
        for (const char* name : LIMITS) {
            // Only a limit held as a 16-bit value counts; the larger of the two wins, and with
            // neither above 0 the default of 512 applies.
            const Core::AttributeValue value = controller->GetAttribute(name);
            const std::uint16_t* limit = value.GetAs<std::uint16_t>();
            if (limit && *limit > largest)
                largest = *limit;
        }
    }
    return largest != 0 ? largest : DEFAULT_MAX_STRIPE_SIZE;
}

bool isStorageVolumeInUse(Core::Device& logicalDrive)
{
    Common::shared_ptr<Core::DeviceAssociation> volumes =
        logicalDrive.GetAssociation(Names::ASSOCIATION_STORAGE_VOLUME_DEVICE);
    // Only the first associated storage volume is examined.
    if (!volumes || volumes->DeviceCount() == 0)
        return false;
    const Common::shared_ptr<Core::Device> volume = *volumes->DevicesBegin();
    return volume
        && volume->HasAttributeValue(VolumeNames::ATTR_NAME_VOLUME_IN_USE, VolumeNames::ATTR_VALUE_VOLUME_IN_USE_TRUE);
}

} // namespace Schema
