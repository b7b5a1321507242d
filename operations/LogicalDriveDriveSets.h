#pragma once

#include "operations/DriveSets.h"
#include "structures/payloads/IdentifyControllerPayload.h"
#include "structures/payloads/LogicalDrivePayloads.h"

#include <cstddef>

// Where the drive sets of a logical drive lie in its configuration and status replies, and how
// many logical drives a controller has configured.
namespace Operations {

// Of the configuration (controller command 0x50, and 0x55 for the original one).
inline constexpr DriveSetPlace LOGICAL_DRIVE_DATA_DRIVES = {
    offsetof(_LOGICAL_DRIVE_CONFIG, pbBigDriveAssignmentMap),
    offsetof(_LOGICAL_DRIVE_CONFIG, wOffsetToExtendedDriveAssignmentMap)};
inline constexpr DriveSetPlace LOGICAL_DRIVE_SPARE_DRIVES = {
    offsetof(_LOGICAL_DRIVE_CONFIG, pbBigSpareAssignmentMap),
    offsetof(_LOGICAL_DRIVE_CONFIG, wOffsetToExtendedSpareAssignmentMap)};

// The configuration flag of a logical drive in transformation, whose original configuration
// (controller command 0x55) still holds drives.
inline constexpr unsigned char LOGICAL_DRIVE_HAS_ORIGINAL_CONFIGURATION = 0x02;

// Of the status (controller command 0x12).
inline constexpr DriveSetPlace LOGICAL_DRIVE_ACTIVE_SPARES = {
    offsetof(_LOGICAL_DRIVE_STATUS, pbBigActiveSpareMap),
    offsetof(_LOGICAL_DRIVE_STATUS, wOffsetToExtendedActiveSpareMap)};
inline constexpr DriveSetPlace LOGICAL_DRIVE_FAILED_DRIVES = {
    offsetof(_LOGICAL_DRIVE_STATUS, pbBigDriveFailureMap),
    offsetof(_LOGICAL_DRIVE_STATUS, wOffsetToExtendedDriveFailureMap)};
inline constexpr DriveSetPlace LOGICAL_DRIVE_REBUILDING_DRIVES = {
    offsetof(_LOGICAL_DRIVE_STATUS, pbBigReplacementDriveMap),
    offsetof(_LOGICAL_DRIVE_STATUS, wOffsetToExtendedReplacementDriveMap)};

// The set a decoded reply carries (see readDriveSet).
template <typename Reply>
PhysicalDriveMap replyDriveSet(const Reply& reply, const DriveSetPlace& place, BMICDevice& transport)
{
    return readDriveSet(reply.get(), reply.byteSize(), place, transport);
}

// The configured logical drives an identify reply counts: the byte count, or the 16-bit
// extended count when the byte reads 0xFF.
inline unsigned configuredLogicalDrives(const _IDENTIFY_CONTROLLER& identify)
{
    const unsigned char EXTENDED_COUNT = 0xFF;
    return identify.bConfiguredLogicalDrives == EXTENDED_COUNT ? identify.wExtendedLogicalUnitCount
                                                               : identify.bConfiguredLogicalDrives;
}

} // namespace Operations
