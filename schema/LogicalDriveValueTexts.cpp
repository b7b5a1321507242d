/*
 * Turns logical-drive codes from controller replies into attribute-value texts. Each code is
 * looked up in its own table through codeText, and each table has its own fallback text. The
 * status text also reads the unit flags, so an OK drive with an erase under way reads as erasing.
 * Reads from a reply check first that the reply holds the member being read. The RAID level is
 * derived from three fields together: fault tolerance, distribution mode and the count of
 * fault-tolerance drives.
 */
#include "schema/LogicalDriveValueTexts.h"

#include <cstddef>

#include "schema/CodeTexts.h"
#include "schema/HeldReply.h"
#include "schema/vocabulary/LogicalDriveNames.h"

namespace Schema {

namespace {

namespace Names = Interface::StorageMod::LogicalDrive;

// The fallback passed for this table is the OK text, so code 0 and any unlisted code, such as 9,
// give the same text.
const CodeText TRANSFORMATION_CAPABILITIES[] = {
    {0, Names::ATTR_VALUE_TRANSFORMATION_CAPABILITY_STATUS_OK},
    {1, Names::ATTR_VALUE_TRANSFORMATION_CAPABILITY_STATUS_DRIVE_NOT_CONFIGURED},
    {2, Names::ATTR_VALUE_TRANSFORMATION_CAPABILITY_STATUS_DRIVE_FAILED},
    {3, Names::ATTR_VALUE_TRANSFORMATION_CAPABILITY_STATUS_NO_RESERVED_SECTORS},
};

// Zero is success and the failure rows start at 0x81; 0x01 to 0x80 and anything above 0x85 fall to
// the ANY text.
const CodeText EXPAND_FAILURE_REASONS[] = {
    {0x00, Names::ATTR_VALUE_EXPAND_FAILURE_REASON_SUCCESS},
    {0x81, Names::ATTR_VALUE_EXPAND_FAILURE_REASON_CACHE_BOARD_MISSING},
    {0x82, Names::ATTR_VALUE_EXPAND_FAILURE_REASON_PROGRESS_DATA_INVALID},
    {0x83, Names::ATTR_VALUE_EXPAND_FAILURE_REASON_FATAL_ERROR},
    {0x84, Names::ATTR_VALUE_EXPAND_FAILURE_REASON_SET_CONFIG_ISSUED},
    {0x85, Names::ATTR_VALUE_EXPAND_FAILURE_REASON_FATAL_CACHE_ERROR},
};

// Modes 8 and 9 have no text of their own.
const CodeText DATA_DISTRIBUTION_MODES[] = {
    {0, Names::ATTR_VALUE_DATA_DISTRIBUTION_MODE_OS_MAPPING},
    {1, Names::ATTR_VALUE_DATA_DISTRIBUTION_MODE_DIRECT_MAPPING},
    {2, Names::ATTR_VALUE_DATA_DISTRIBUTION_MODE_MULTIPLE_BLOCK_INTERLEAVE_MAPPING},
    {3, Names::ATTR_VALUE_DATA_DISTRIBUTION_MODE_BLOCK_INTERLEAVE_MAPPING},
    {4, Names::ATTR_VALUE_DATA_DISTRIBUTION_MODE_DUAL_PARITY_BLOCK_INTERLEAVE_MAPPING},
    {5, Names::ATTR_VALUE_DATA_DISTRIBUTION_MODE_DUAL_PARITY_MULTI_BLOCK_INTERLEAVE_MAPPING},
    {6, Names::ATTR_VALUE_DATA_DISTRIBUTION_MODE_MIXED_DRIVE_CAPACITY_MAPPING},
    {7, Names::ATTR_VALUE_DATA_DISTRIBUTION_MODE_MULTIPLE_PARITY_GROUP_MAPPING},
    {10, Names::ATTR_VALUE_DATA_DISTRIBUTION_MODE_DUAL_PARITY_GROUP_INTERLEAVE_MAPPING},
};

// Statuses 16 and 17 have no text of their own.
const CodeText UNIT_STATUSES[] = {
    {0, Names::ATTR_VALUE_STATUS_OK},
    {1, Names::ATTR_VALUE_STATUS_FAILED},
    {2, Names::ATTR_VALUE_STATUS_NOT_CONFIGURED},
    {3, Names::ATTR_VALUE_STATUS_INTERIM_RECOVERY},
    {4, Names::ATTR_VALUE_STATUS_READY_FOR_RECOVERY},
    {5, Names::ATTR_VALUE_STATUS_RECOVERING},
    {6, Names::ATTR_VALUE_STATUS_WRONG_DRIVE_REPLACED},
    {7, Names::ATTR_VALUE_STATUS_DRIVE_IMPROPERLY_CONNECTED},
    {8, Names::ATTR_VALUE_STATUS_HARDWARE_IS_OVERHEATING},
    {9, Names::ATTR_VALUE_STATUS_HARDWARE_HAS_OVERHEATED},
    {10, Names::ATTR_VALUE_STATUS_EXPANDING},
    {11, Names::ATTR_VALUE_STATUS_NOT_YET_AVAILABLE},
    {12, Names::ATTR_VALUE_STATUS_QUEUED_FOR_EXPANSION},
    {13, Names::ATTR_VALUE_STATUS_DISABLED_FROM_SCSI_ID_CONFLICT},
    {14, Names::ATTR_VALUE_STATUS_EJECTED},
    {15, Names::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS},
    {18, Names::ATTR_VALUE_STATUS_RPI_IN_PROGRESS},
    {19, Names::ATTR_VALUE_STATUS_RPI_QUEUED},
    {20, Names::ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_WITHOUT_KEY},
    {21, Names::ATTR_VALUE_STATUS_PLAINTEXT_VOLUME_REJECTED_IN_ENCRYPTING_MODE},
    {22, Names::ATTR_VALUE_STATUS_ENCRYPTION_MIGRATION},
    {23, Names::ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_REKEYING},
    {24, Names::ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_ENCRYPTION_OFF},
    {25, Names::ATTR_VALUE_STATUS_VOLUME_ENCODE_REQUESTED},
    {26, Names::ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_REKEY_REQUESTED},
    {27, Names::ATTR_VALUE_STATUS_UNSUPPORTED_ON_THIS_CONTROLLER},
};

// Bit 7 of bUnitFlags. It is only tested when the status code maps to the OK text.
const unsigned char ERASE_IN_PROGRESS_FLAG = 0x80;
// Multiple-block interleave: one parity group, which tells RAID 5 and 6 from 50 and 60.
const unsigned char SINGLE_GROUP_DISTRIBUTION = 2;

} // namespace

std::string transformationCapabilityValue(const unsigned char& code)
{
    return codeText(TRANSFORMATION_CAPABILITIES, code,
                  Names::ATTR_VALUE_TRANSFORMATION_CAPABILITY_STATUS_OK);
}

std::string expandFailureReasonValue(const unsigned char& code)
{
    return codeText(EXPAND_FAILURE_REASONS, code, Names::ATTR_VALUE_EXPAND_FAILURE_REASON_ANY);
}

std::string dataDistributionModeValue(const unsigned char& code)
{
    // Modes 8 and 9, and any mode above 10, give the UNKNOWN text.
    return codeText(DATA_DISTRIBUTION_MODES, code, Names::ATTR_VALUE_DATA_DISTRIBUTION_MODE_UNKNOWN);
}

std::string logicalDriveStatusValue(const Common::copy_ptr<_LOGICAL_DRIVE_STATUS>& reply)
{
    // The member check comes before any dereference, so a reply too short for the status byte is
    // never read.
    if (!SCHEMA_HOLDS_MEMBER(reply, _LOGICAL_DRIVE_STATUS, bUnitStatus))
        return Names::ATTR_VALUE_STATUS_UNKNOWN;
    const std::string text =
        codeText(UNIT_STATUSES, reply->bUnitStatus, Names::ATTR_VALUE_STATUS_UNKNOWN);
    // The override compares the mapped text, not the code. Status 0 with bUnitFlags 0x81 becomes
    // ERASE_IN_PROGRESS, while status 1 with the same flags stays FAILED. A reply without a flags
    // byte keeps the mapped text.
    if (text == Names::ATTR_VALUE_STATUS_OK && SCHEMA_HOLDS_MEMBER(reply, _LOGICAL_DRIVE_STATUS, bUnitFlags)
        && (reply->bUnitFlags & ERASE_IN_PROGRESS_FLAG))
        return Names::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS;
    return text;
}

// Worked example: fault tolerance 3 with distribution mode 2 gives RAID 5, and with mode 3 it
// gives RAID 50.
std::string raidLevelValue(const unsigned char& faultTolerance, const unsigned char& distributionMode,
                           const std::uint16_t& drivesForFaultTolerance)
{
    // Only distribution mode 2 counts as a single group; every other mode, unknown ones included,
    // takes the multi-group branch.
    const bool singleGroup = distributionMode == SINGLE_GROUP_DISTRIBUTION;
    switch (faultTolerance) {
    case 0:
        return Names::ATTR_VALUE_RAID_0;
    case 1:
        return Names::ATTR_VALUE_RAID_4;
    case 2:
        // Exactly one fault-tolerance drive gives RAID 1; any other count, 0 included, gives RAID
        // 10.
        return drivesForFaultTolerance == 1 ? Names::ATTR_VALUE_RAID_1 : Names::ATTR_VALUE_RAID_10;
    case 3:
        return singleGroup ? Names::ATTR_VALUE_RAID_5 : Names::ATTR_VALUE_RAID_50;
    case 4:
        return Names::ATTR_VALUE_RAID_51;
    case 5:
        return singleGroup ? Names::ATTR_VALUE_RAID_6 : Names::ATTR_VALUE_RAID_60;
    case 6:
        // Code 6 names a level only with a single group, so code 6 with mode 3 gives the empty
        // text.
        if (!singleGroup)
            return std::string();
        // A count up to 2, 0 included, gives the 1KXM text; a count of 3 or more gives 10KXM.
        return drivesForFaultTolerance <= 2 ? Names::ATTR_VALUE_RAID_1KXM : Names::ATTR_VALUE_RAID_10KXM;
    default:
        // Codes 7 and above name no level and give the empty text, which callers see as no RAID
        // level.
        return std::string();
    }
}

} // namespace Schema
