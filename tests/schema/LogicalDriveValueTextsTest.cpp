/*
 * Checks the text converters for logical drive values. Three single-byte tables and the status
 * table are compared with stated texts across codes up to 0xFF. The status override from the flags
 * byte and short replies are checked directly, and the RAID level is checked row by row from fault
 * tolerance, mode and the drive count for fault tolerance.
 */
#include <gtest/gtest.h>

#include "schema/LogicalDriveValueTexts.h"
#include "schema/vocabulary/LogicalDriveNames.h"
#include "tests/schema/StatedValueTexts.h"

namespace {

namespace Names = Interface::StorageMod::LogicalDrive;

// held sets how many bytes the reply holds and defaults to the whole structure, so a test can hand
// the converter a truncated reply.
Common::copy_ptr<_LOGICAL_DRIVE_STATUS> statusReply(unsigned char status, unsigned char flags,
                                                    unsigned int held = sizeof(_LOGICAL_DRIVE_STATUS))
{
    Common::copy_ptr<_LOGICAL_DRIVE_STATUS> reply(held);
    reply->bUnitStatus = status;
    reply->bUnitFlags = flags;
    return reply;
}

} // namespace

// Each converter takes a single byte; expectStatedValueTexts gets the converter's name, 0xFF and a
// lambda that narrows each code to that byte.
TEST(LogicalDriveValueTextsTest, SingleByteTables)
{
    const struct {
        const char* name;
        std::string (*convert)(const unsigned char&);
    } converters[] = {
        {"transformationCapabilityValue", Schema::transformationCapabilityValue},
        {"expandFailureReasonValue", Schema::expandFailureReasonValue},
        {"dataDistributionModeValue", Schema::dataDistributionModeValue},
    };
    for (const auto& converter : converters)
        expectStatedValueTexts(converter.name, 0xFF, [&](unsigned code) {
            return converter.convert(static_cast<unsigned char>(code));
        });
}

// The status byte's texts, with flags that never override them.
TEST(LogicalDriveValueTextsTest, StatusTable)
{
    // Flags are zero here, so the erase override checked below cannot change any status text in
    // this table.
    expectStatedValueTexts("logicalDriveStatusValue", 0xFF, [](unsigned code) {
        return Schema::logicalDriveStatusValue(statusReply(static_cast<unsigned char>(code), 0));
    });
}

// Bit 7 of the unit flags turns only an OK drive into one being erased.
TEST(LogicalDriveValueTextsTest, StatusEraseOverrideAndShortReplies)
{
    // Status 0 with bit 7 set reads as erase in progress whatever the other flag bits are; 0x7F
    // leaves bit 7 clear and stays OK, and statuses 1 and 16 ignore the bit.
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

// Fault tolerance 2 gives RAID 1 with one drive for fault tolerance and RAID 10 with two or zero.
// Tolerance 6 with mode 2 gives 1KXM up to two drives and 10KXM at three. Tolerance 6 with mode 3,
// and tolerances 7 and 255, give an empty text.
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
