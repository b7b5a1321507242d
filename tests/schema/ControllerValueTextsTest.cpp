#include <gtest/gtest.h>

#include "schema/ControllerValueTexts.h"
#include "schema/vocabulary/ArrayControllerNames.h"

namespace Names = Interface::StorageMod::ArrayController;

namespace {

struct Row {
    unsigned int code;
    const char* text;
};

} // namespace

TEST(ControllerValueTextsTest, ByteCodeTables)
{
    const Row ndx[] = {
        {0, Names::ATTR_VALUE_NDX_SUPPORT_DRIVE_SUPPORTED},
        {1, Names::ATTR_VALUE_NDX_SUPPORT_SINGLE_PORTED_DRIVE_NOT_SUPPORTED},
        {2, Names::ATTR_VALUE_NDX_SUPPORT_SATA_DRIVE_NOT_SUPPORTED},
        {3, Names::ATTR_VALUE_NDX_SUPPORT_SMALLER_CAPACITY_DRIVE_NOT_SUPPORTED},
        {4, Names::ATTR_VALUE_NDX_SUPPORT_UNRECOGNIZED_DRIVE},
        {5, Names::ATTR_VALUE_NDX_SUPPORT_UNSUPPORTED_CONFIGURATION_DATA_ON_DRIVE},
        {6, Names::ATTR_VALUE_NDX_SUPPORT_UNKNOWN},
        {255, Names::ATTR_VALUE_NDX_SUPPORT_UNKNOWN},
    };
    for (const Row& row : ndx)
        EXPECT_EQ(row.text, Schema::externalArraySupportValue(row.code)) << row.code;

    const Row pathSelection[] = {
        {0, Names::ATTR_VALUE_DEVICE_PATH_SELECTION_METHOD_AUTOMATIC},
        {1, Names::ATTR_VALUE_DEVICE_PATH_SELECTION_METHOD_ACTIVE_STANDBY_SHORTEST_PATH},
        {2, Names::ATTR_VALUE_DEVICE_PATH_SELECTION_METHOD_ACTIVE_STANDBY_LOAD_BALANCED},
        {3, Names::ATTR_VALUE_DEVICE_PATH_SELECTION_METHOD_ACTIVE_STANDBY_LONGEST_PATH},
        {4, Names::ATTR_VALUE_DEVICE_PATH_SELECTION_METHOD_ACTIVE_ACTIVE_LOAD_BALANCED},
        {5, Names::ATTR_VALUE_DEVICE_PATH_SELECTION_METHOD_UNKNOWN},
    };
    for (const Row& row : pathSelection)
        EXPECT_EQ(row.text, Schema::devicePathSelectionValue(row.code)) << row.code;

    const Row width[] = {
        {0, Names::ATTR_VALUE_FORCED_TRANSFER_WIDTH_AUTOMATIC_DETECTION},
        {1, Names::ATTR_VALUE_FORCED_TRANSFER_WIDTH_NARROW},
        {2, Names::ATTR_VALUE_FORCED_TRANSFER_WIDTH_AUTOMATIC_DETECTION},
    };
    for (const Row& row : width)
        EXPECT_EQ(row.text, Schema::forcedTransferWidthValue(row.code)) << row.code;

    const Row mode[] = {
        {0, Names::ATTR_VALUE_FORCED_TRANSFER_MODE_AUTOMATIC_DETECTION},
        {1, Names::ATTR_VALUE_FORCED_TRANSFER_MODE_ASYNCHRONOUS},
        {2, Names::ATTR_VALUE_FORCED_TRANSFER_MODE_AUTOMATIC_DETECTION},
        {3, Names::ATTR_VALUE_FORCED_TRANSFER_MODE_ULTRA_SCSI_DISABLE},
        {4, Names::ATTR_VALUE_FORCED_TRANSFER_MODE_ULTRA_SCSI_ENABLE},
        {5, Names::ATTR_VALUE_FORCED_TRANSFER_MODE_ULTRA_2_DISABLE},
        {6, Names::ATTR_VALUE_FORCED_TRANSFER_MODE_ULTRA_2_ENABLE},
        {7, Names::ATTR_VALUE_FORCED_TRANSFER_MODE_ULTRA_3_DISABLE},
        {8, Names::ATTR_VALUE_FORCED_TRANSFER_MODE_ULTRA_3_ENABLE},
        {9, Names::ATTR_VALUE_FORCED_TRANSFER_MODE_ULTRA_320_DISABLE},
        {10, Names::ATTR_VALUE_FORCED_TRANSFER_MODE_ULTRA_320_ENABLE},
        {11, Names::ATTR_VALUE_FORCED_TRANSFER_MODE_AUTOMATIC_DETECTION},
    };
    for (const Row& row : mode)
        EXPECT_EQ(row.text, Schema::forcedTransferModeValue(row.code)) << row.code;

    const Row redundancy[] = {
        {0, ""},
        {1, Names::ATTR_VALUE_REDUNDANCY_STATE_FAIL_NOT_INSTALLED},
        {2, Names::ATTR_VALUE_REDUNDANCY_STATE_FAIL_MODEL_MISMATCH},
        {3, Names::ATTR_VALUE_REDUNDANCY_STATE_FAIL_ICL_NOT_ESTABLISHED},
        {4, Names::ATTR_VALUE_REDUNDANCY_STATE_FAIL_FIRMWARE_MISMATCH},
        {5, Names::ATTR_VALUE_REDUNDANCY_STATE_FAIL_CACHE_SIZE_MISMATCH},
        {6, Names::ATTR_VALUE_REDUNDANCY_STATE_FAIL_CACHE_FAILURE},
        {7, Names::ATTR_VALUE_REDUNDANCY_STATE_FAIL_DRIVE_DISPARITY},
        {8, Names::ATTR_VALUE_REDUNDANCY_STATE_FAIL_DRIVE_DISPARITY},
        {9, Names::ATTR_VALUE_REDUNDANCY_STATE_FAIL_INVALID_DRIVE_FOR_REDUNDANCY},
        {10, Names::ATTR_VALUE_REDUNDANCY_STATE_FAIL_EXPANSION_IN_PROGRESS},
        {11, Names::ATTR_VALUE_REDUNDANCY_STATE_FAIL_UNKNOWN_REASON},
    };
    for (const Row& row : redundancy)
        EXPECT_EQ(row.text, Schema::redundancyStateValue(row.code)) << row.code;
}

TEST(ControllerValueTextsTest, CacheDisableCodes)
{
    const Row rows[] = {
        {0, Names::ATTR_VALUE_CACHE_DISABLE_CODE_TEMPORARY_DISABLE_CONFIG_SIGNATURE_MISMATCH},
        {7, Names::ATTR_VALUE_CACHE_DISABLE_CODE_TEMPORARY_DISABLE_REDUNDANT_BATTERY_LOW_VOLTAGE},
        {13, Names::ATTR_VALUE_CACHE_DISABLE_CODE_TEMPORARY_DISABLE_LUMTRA_FLASH_MEMORY_ERASING},
        {14, Names::ATTR_VALUE_CACHE_DISABLE_CODE_UNKNOWN},
        {15, Names::ATTR_VALUE_CACHE_DISABLE_CODE_UNKNOWN},
        {16, Names::ATTR_VALUE_CACHE_DISABLE_CODE_PERMANENT_DISABLE_MIRROR_COMPARE_TEST_FAILURE},
        {24, Names::ATTR_VALUE_CACHE_DISABLE_CODE_PERMANENT_DISABLE_CACHE_MODULE_NOT_SUPPORTED},
        {31, Names::ATTR_VALUE_CACHE_DISABLE_CODE_PERMANENT_DISABLE_INCOMPATIBLE_CACHE_MODULE},
        {32, Names::ATTR_VALUE_CACHE_DISABLE_CODE_UNKNOWN},
        {0xFFFF, Names::ATTR_VALUE_CACHE_DISABLE_CODE_UNKNOWN},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.text, Schema::cacheDisableCodeValue(static_cast<unsigned short>(row.code))) << row.code;
}

TEST(ControllerValueTextsTest, Priorities)
{
    const struct {
        bool rapid;
        unsigned short configured;
        unsigned char priority;
        const char* rebuild;
        const char* expand;
    } rows[] = {
        {false, 0, 0, Names::ATTR_VALUE_REBUILD_PRIORITY_MEDIUM, Names::ATTR_VALUE_EXPAND_PRIORITY_MEDIUM},
        {false, 0, 200, Names::ATTR_VALUE_REBUILD_PRIORITY_MEDIUM, Names::ATTR_VALUE_EXPAND_PRIORITY_MEDIUM},
        {false, 1, 0, Names::ATTR_VALUE_REBUILD_PRIORITY_LOW, Names::ATTR_VALUE_EXPAND_PRIORITY_LOW},
        {false, 1, 1, Names::ATTR_VALUE_REBUILD_PRIORITY_MEDIUM, Names::ATTR_VALUE_EXPAND_PRIORITY_MEDIUM},
        {false, 1, 117, Names::ATTR_VALUE_REBUILD_PRIORITY_MEDIUM, Names::ATTR_VALUE_EXPAND_PRIORITY_MEDIUM},
        {false, 1, 118, Names::ATTR_VALUE_REBUILD_PRIORITY_HIGH, Names::ATTR_VALUE_EXPAND_PRIORITY_HIGH},
        {false, 2, 255, Names::ATTR_VALUE_REBUILD_PRIORITY_HIGH, Names::ATTR_VALUE_EXPAND_PRIORITY_HIGH},
        {true, 0, 0, Names::ATTR_VALUE_REBUILD_PRIORITY_RAPID_HIGH, nullptr},
        {true, 1, 0, Names::ATTR_VALUE_REBUILD_PRIORITY_RAPID_LOW, nullptr},
        {true, 1, 64, Names::ATTR_VALUE_REBUILD_PRIORITY_RAPID_LOW, nullptr},
        {true, 1, 65, Names::ATTR_VALUE_REBUILD_PRIORITY_RAPID_HIGH, nullptr},
        {true, 1, 68, Names::ATTR_VALUE_REBUILD_PRIORITY_RAPID_MEDIUM, nullptr},
        {true, 1, 72, Names::ATTR_VALUE_REBUILD_PRIORITY_RAPID_MEDIUM, nullptr},
        {true, 1, 76, Names::ATTR_VALUE_REBUILD_PRIORITY_RAPID_MEDIUM_HIGH, nullptr},
        {true, 1, 77, Names::ATTR_VALUE_REBUILD_PRIORITY_RAPID_HIGH, nullptr},
        {true, 1, 255, Names::ATTR_VALUE_REBUILD_PRIORITY_RAPID_HIGH, nullptr},
    };
    for (const auto& row : rows) {
        const int priority = row.priority;
        EXPECT_EQ(row.rebuild, Schema::rebuildPriorityValue(row.rapid, row.configured, row.priority))
            << row.rapid << " " << row.configured << " " << priority;
        if (row.expand) {
            EXPECT_EQ(row.expand, Schema::expandPriorityValue(row.configured, row.priority)) << priority;
        }
    }
}
