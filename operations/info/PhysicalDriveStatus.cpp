/*
 * Picks the single rule that decides a drive's status from its identify record and a few facts
 * gathered by the caller. The rules are tested in a fixed order and the first match is returned,
 * so moving a test changes which status wins when several flags are set at once.
 */
#include "operations/info/PhysicalDriveStatus.h"

namespace Operations {

namespace {

const std::uint8_t SMART_ERROR_REPORTED = 55;
const std::uint16_t ERASE_BY_CONTROLLER = 0x0010;
const std::uint16_t PREDICTIVE_PAIR = 0x0600;
const std::uint16_t NO_SAS_LICENSE = 0x1000;

bool present(const _PHYSICAL_DRIVE_STATUS& identify)
{
    // Either of the two low device-flag bits, or the controller-erase bit, counts as present.
    return (identify.bDeviceFlags & 0x03) != 0 || (identify.wExtraDeviceFlags & ERASE_BY_CONTROLLER) != 0;
}

bool wearPredictive(std::uint8_t flags)
{
    // Bits 0 and 2 must both be set, along with at least one of bits 1 and 3: 0x07 qualifies, 0x05
    // does not.
    return (flags & 0x05) == 0x05 && (flags & 0x0A) != 0;
}

} // namespace

DriveStatusRule driveStatusRule(const _PHYSICAL_DRIVE_STATUS& identify, const DriveStatusFacts& facts)
{
    if (!present(identify))
        return identify.bLastFailureReason == SMART_ERROR_REPORTED ? DriveStatusRule::FAILED_DUE_TO_PSA
                                                                   : DriveStatusRule::FAILED;
    if ((identify.wExtraDeviceFlags & NO_SAS_LICENSE) != 0)
        return DriveStatusRule::NO_SAS_LICENSE;
    // Both bits of the pair must be set; one alone does not count.
    if ((identify.wExtraDeviceFlags & PREDICTIVE_PAIR) == PREDICTIVE_PAIR)
        return DriveStatusRule::PREDICTIVE_FAILURE;
    if (identify.bNDXSupport != 0)
        return DriveStatusRule::NOT_SUPPORTED;
    if (facts.transientDataDrive)
        return DriveStatusRule::TRANSIENT_DATA_DRIVE;
    // A controller erase that is also found erasing keeps the erase status instead of taking the
    // controller-erase rule.
    if ((identify.wExtraDeviceFlags & ERASE_BY_CONTROLLER) != 0)
        return facts.erasing ? DriveStatusRule::KEEP_ERASE : DriveStatusRule::CONTROLLER_ERASE;
    if (facts.erasing)
        return DriveStatusRule::KEEP_ERASE;
    if (wearPredictive(identify.bMoreDeviceFlags))
        return DriveStatusRule::WEAR_PREDICTIVE_FAILURE;
    // A present drive that passed every earlier test but has zero blocks is reported as size not
    // valid.
    return facts.totalBlocks != 0 ? DriveStatusRule::OK : DriveStatusRule::SIZE_NOT_VALID;
}

} // namespace Operations
