#pragma once

#include <cstdint>
#include <string>

#include "core/transports/Transports.h"
#include "common/CopyPtr.h"
#include "common/SharedPtr.h"
#include "core/Device.h"
#include "structures/payloads/DriveParamTablePayload.h"
#include "structures/payloads/LogicalDrivePayloads.h"

// The rules by which a logical-drive configuration is sized and stamped. They keep no state.
// The drive maps of a configuration are its 16-byte big maps, or the extended maps at the
// offsets the configuration gives when the controller reaches more than 128 physical devices.
namespace Schema {

// The block count of a requested size: whole stripes of g groups scaled by u, with the rest
// kept (size / v, then (q - q mod g) x u + q mod g), rounded down to whole cylinders below the
// boot boundary of 32 or 63 sectors per track, then limited:
// - unless skipSizeLimits: to 32 bits, and either to the boot boundary (withoutCylinderLimit
//   and limitToBootBoundary) or to the cylinder limit (without withoutCylinderLimit);
// - with limitTo2GiBlocks: to 0x80000000 blocks.
// A divisor v or group size g of 0 gives no value: false, the result untouched.
bool computeLogicalDriveBlocks(const bool& skipSizeLimits, const bool& withoutCylinderLimit,
                               const bool& limitTo2GiBlocks, const std::uint64_t& size,
                               const std::uint8_t& sectorsPerTrack, const std::uint16_t& groupSize,
                               const std::uint16_t& divisor, const std::uint16_t& multiplier,
                               std::uint64_t& result, const bool& limitToBootBoundary);

// Fills the geometry of a drive parameter table and its checksum, so that its 16 bytes sum
// to 0 modulo 256. The bytes it does not name are left as they are.
void fillDriveParameterTable(_DRIVE_PARAM_TABLE& table, const std::uint8_t& heads,
                             const std::uint8_t& sectorsPerTrack, const std::uint16_t& cylinders);

// The local time now: bits 20-31 the year, 16-19 the month (1-12), 11-15 the day, 6-10 the
// hour, 0-5 the minute.
void packDateTime(std::uint32_t& result);

// The local time now under a 6-bit tag: bits 0-5 the seconds, 6-11 the minutes, 12-16 the
// hour, 17-21 the day, 22-25 the month counted from 0, 26-31 the tag.
std::uint32_t packTimeStamp(const std::uint16_t& tag);

// Whether a drive count suits a RAID level, with the data drives it leaves (written even for
// an unsuitable count, except for RAID 50 and 60, RAID 1E and unknown levels).
bool dataDriveCount(const std::string& raidLevel, const std::uint16_t& drives,
                    const std::uint8_t& parityGroups, std::uint16_t& dataDrives);

// Whether a configuration needs 64-bit block addresses: its extended data offset, or the
// blocks it puts on each drive, do not fit in 32 bits. Without a strip size or a data-drive
// count the blocks per drive have no value and only the data offset decides.
bool needsExtendedAddressing(BMICDevice& transport, const Common::copy_ptr<_LOGICAL_DRIVE_CONFIG>& config);

// Stamps the configuration's GUI bytes and the lowest configuration version that carries
// every feature it uses. A configuration too short for those members is left as it is.
void setConfigurationVersion(const Common::shared_ptr<Core::Device>& controller, BMICDevice& transport,
                             Common::copy_ptr<_LOGICAL_DRIVE_CONFIG>& config);

// The largest stripe size the device's owning array controller allows: the larger of its
// RAID 5 and RAID 6 limits, or 512 when it names neither.
std::uint16_t maxStripeSize(const Common::shared_ptr<Core::Device>& device);

// Whether the storage volume the logical drive is associated with is in use.
bool isStorageVolumeInUse(Core::Device& logicalDrive);

} // namespace Schema
