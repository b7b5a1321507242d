#include <gtest/gtest.h>

#include "schema/LogicalDriveValueTexts.h"
#include "schema/vocabulary/LogicalDriveNames.h"

namespace {

namespace Names = Interface::StorageMod::LogicalDrive;

struct CodeRow {
    unsigned int code;
    const char* text;
};

Common::copy_ptr<_LOGICAL_DRIVE_STATUS> statusReply(unsigned char status, unsigned char flags,
                                                    unsigned int held = sizeof(_LOGICAL_DRIVE_STATUS))
{
    Common::copy_ptr<_LOGICAL_DRIVE_STATUS> reply(held);
    reply->bUnitStatus = status;
    reply->bUnitFlags = flags;
    return reply;
}

} // namespace

TEST(LogicalDriveValueTextsTest, SingleByteTables)
{
    const CodeRow transformation[] = {
        {0, Names::ATTR_VALUE_TRANSFORMATION_CAPABILITY_STATUS_OK},
        {1, Names::ATTR_VALUE_TRANSFORMATION_CAPABILITY_STATUS_DRIVE_NOT_CONFIGURED},
        {2, Names::ATTR_VALUE_TRANSFORMATION_CAPABILITY_STATUS_DRIVE_FAILED},
        {3, Names::ATTR_VALUE_TRANSFORMATION_CAPABILITY_STATUS_NO_RESERVED_SECTORS},
        {4, Names::ATTR_VALUE_TRANSFORMATION_CAPABILITY_STATUS_OK},
        {255, Names::ATTR_VALUE_TRANSFORMATION_CAPABILITY_STATUS_OK},
    };
    for (const CodeRow& row : transformation)
        EXPECT_EQ(row.text, Schema::transformationCapabilityValue(static_cast<unsigned char>(row.code))) << row.code;

    const CodeRow expandFailure[] = {
        {0x00, Names::ATTR_VALUE_EXPAND_FAILURE_REASON_SUCCESS},
        {0x01, Names::ATTR_VALUE_EXPAND_FAILURE_REASON_ANY},
        {0x80, Names::ATTR_VALUE_EXPAND_FAILURE_REASON_ANY},
        {0x81, Names::ATTR_VALUE_EXPAND_FAILURE_REASON_CACHE_BOARD_MISSING},
        {0x82, Names::ATTR_VALUE_EXPAND_FAILURE_REASON_PROGRESS_DATA_INVALID},
        {0x83, Names::ATTR_VALUE_EXPAND_FAILURE_REASON_FATAL_ERROR},
        {0x84, Names::ATTR_VALUE_EXPAND_FAILURE_REASON_SET_CONFIG_ISSUED},
        {0x85, Names::ATTR_VALUE_EXPAND_FAILURE_REASON_FATAL_CACHE_ERROR},
        {0x86, Names::ATTR_VALUE_EXPAND_FAILURE_REASON_ANY},
    };
    for (const CodeRow& row : expandFailure)
        EXPECT_EQ(row.text, Schema::expandFailureReasonValue(static_cast<unsigned char>(row.code))) << row.code;

    const CodeRow distribution[] = {
        {0, Names::ATTR_VALUE_DATA_DISTRIBUTION_MODE_OS_MAPPING},
        {1, Names::ATTR_VALUE_DATA_DISTRIBUTION_MODE_DIRECT_MAPPING},
        {2, Names::ATTR_VALUE_DATA_DISTRIBUTION_MODE_MULTIPLE_BLOCK_INTERLEAVE_MAPPING},
        {3, Names::ATTR_VALUE_DATA_DISTRIBUTION_MODE_BLOCK_INTERLEAVE_MAPPING},
        {4, Names::ATTR_VALUE_DATA_DISTRIBUTION_MODE_DUAL_PARITY_BLOCK_INTERLEAVE_MAPPING},
        {5, Names::ATTR_VALUE_DATA_DISTRIBUTION_MODE_DUAL_PARITY_MULTI_BLOCK_INTERLEAVE_MAPPING},
        {6, Names::ATTR_VALUE_DATA_DISTRIBUTION_MODE_MIXED_DRIVE_CAPACITY_MAPPING},
        {7, Names::ATTR_VALUE_DATA_DISTRIBUTION_MODE_MULTIPLE_PARITY_GROUP_MAPPING},
        {8, Names::ATTR_VALUE_DATA_DISTRIBUTION_MODE_UNKNOWN},
        {9, Names::ATTR_VALUE_DATA_DISTRIBUTION_MODE_UNKNOWN},
        {10, Names::ATTR_VALUE_DATA_DISTRIBUTION_MODE_DUAL_PARITY_GROUP_INTERLEAVE_MAPPING},
        {11, Names::ATTR_VALUE_DATA_DISTRIBUTION_MODE_UNKNOWN},
    };
    for (const CodeRow& row : distribution)
        EXPECT_EQ(row.text, Schema::dataDistributionModeValue(static_cast<unsigned char>(row.code))) << row.code;
}

TEST(LogicalDriveValueTextsTest, StatusTable)
{
    const CodeRow statuses[] = {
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
        {16, Names::ATTR_VALUE_STATUS_UNKNOWN},
        {17, Names::ATTR_VALUE_STATUS_UNKNOWN},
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
        {28, Names::ATTR_VALUE_STATUS_UNKNOWN},
        {255, Names::ATTR_VALUE_STATUS_UNKNOWN},
    };
    for (const CodeRow& row : statuses)
        EXPECT_EQ(row.text, Schema::logicalDriveStatusValue(statusReply(static_cast<unsigned char>(row.code), 0)))
            << row.code;
}

// Bit 7 of the unit flags turns only an OK drive into one being erased.
TEST(LogicalDriveValueTextsTest, StatusEraseOverrideAndShortReplies)
{
    EXPECT_EQ(Names::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS, Schema::logicalDriveStatusValue(statusReply(0, 0x80)));
    EXPECT_EQ(Names::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS, Schema::logicalDriveStatusValue(statusReply(0, 0xFF)));
    EXPECT_EQ(Names::ATTR_VALUE_STATUS_OK, Schema::logicalDriveStatusValue(statusReply(0, 0x7F)));
    EXPECT_EQ(Names::ATTR_VALUE_STATUS_FAILED, Schema::logicalDriveStatusValue(statusReply(1, 0x80)));
    EXPECT_EQ(Names::ATTR_VALUE_STATUS_UNKNOWN, Schema::logicalDriveStatusValue(statusReply(16, 0x80)));
    // A reply that stops before the flags has no override; one without the status byte is unknown.
    EXPECT_EQ(Names::ATTR_VALUE_STATUS_OK, Schema::logicalDriveStatusValue(statusReply(0, 0x80, 538)));
    EXPECT_EQ(Names::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS, Schema::logicalDriveStatusValue(statusReply(0, 0x80, 539)));
    EXPECT_EQ(Names::ATTR_VALUE_STATUS_UNKNOWN, Schema::logicalDriveStatusValue(statusReply(1, 0, 0)));
}

TEST(LogicalDriveValueTextsTest, RaidLevelTable)
{
    const struct {
        unsigned char faultTolerance;
        unsigned char mode;
        std::uint16_t drivesForFaultTolerance;
        const char* text;
    } rows[] = {
        {0, 0, 0, Names::ATTR_VALUE_RAID_0},
        {1, 3, 1, Names::ATTR_VALUE_RAID_4},
        {2, 0, 1, Names::ATTR_VALUE_RAID_1},
        {2, 0, 2, Names::ATTR_VALUE_RAID_10},
        {2, 0, 0, Names::ATTR_VALUE_RAID_10},
        {3, 2, 1, Names::ATTR_VALUE_RAID_5},
        {3, 7, 2, Names::ATTR_VALUE_RAID_50},
        {4, 0, 0, Names::ATTR_VALUE_RAID_51},
        {5, 2, 2, Names::ATTR_VALUE_RAID_6},
        {5, 10, 4, Names::ATTR_VALUE_RAID_60},
        {6, 2, 0, Names::ATTR_VALUE_RAID_1KXM},
        {6, 2, 2, Names::ATTR_VALUE_RAID_1KXM},
        {6, 2, 3, Names::ATTR_VALUE_RAID_10KXM},
        {6, 3, 2, ""},
        {7, 2, 0, ""},
        {255, 2, 0, ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.text, Schema::raidLevelValue(row.faultTolerance, row.mode, row.drivesForFaultTolerance))
            << int(row.faultTolerance) << "/" << int(row.mode) << "/" << row.drivesForFaultTolerance;
}
