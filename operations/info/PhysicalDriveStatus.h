#pragma once

#include "structures/payloads/PhysicalDriveStatusPayload.h"

#include <cstdint>

namespace Operations {

// Which rule decides a drive's status, first match first. A drive that is not present is
// failed whatever else it reports; a present drive with an erase of its own running keeps that
// status unless one of the first four rules applies.
enum class DriveStatusRule {
    FAILED,
    FAILED_DUE_TO_PSA,
    NO_SAS_LICENSE,
    PREDICTIVE_FAILURE,
    NOT_SUPPORTED,
    TRANSIENT_DATA_DRIVE,
    CONTROLLER_ERASE,
    KEEP_ERASE,
    WEAR_PREDICTIVE_FAILURE,
    OK,
    SIZE_NOT_VALID,
};

struct DriveStatusFacts {
    bool transientDataDrive;
    bool erasing;          // the drive's own sanitize was found running
    std::uint64_t totalBlocks;
};

DriveStatusRule driveStatusRule(const _PHYSICAL_DRIVE_STATUS& identify, const DriveStatusFacts& facts);

} // namespace Operations
