#pragma once

#include <cstdint>
#include <string>

#include "common/CopyPtr.h"
#include "structures/payloads/LogicalDrivePayloads.h"

// Texts of logical-drive configuration and status codes, as attribute values. A code outside
// a table gives that table's default text, never a failure.
namespace Schema {

// A per-logical-drive transformation capability status; any other code reads as OK.
std::string transformationCapabilityValue(const unsigned char& code);

// bExpandFailure of a logical-drive status; any other code gives the ANY text.
std::string expandFailureReasonValue(const unsigned char& code);

// bDataDistributionMode of a logical-drive configuration.
std::string dataDistributionModeValue(const unsigned char& code);

// bUnitStatus of a status reply, read as erase in progress when an OK drive has bit 7 of
// bUnitFlags set. Members the reply does not hold count as absent: no status byte gives
// the UNKNOWN text, no flags byte no override.
std::string logicalDriveStatusValue(const Common::copy_ptr<_LOGICAL_DRIVE_STATUS>& reply);

// The RAID level from the low byte of wFaultToleranceMode, bDataDistributionMode and
// wDrivesConsumedForFaultTolerance; the empty text when they name none.
std::string raidLevelValue(const unsigned char& faultTolerance, const unsigned char& distributionMode,
                           const std::uint16_t& drivesForFaultTolerance);

} // namespace Schema
