/*
 * Decodes the controller's replies about one drive from fixture bytes and checks each rule against
 * hand-picked cases. `identify` loads a named drive-status fixture into the reply struct, and the
 * status, block-count and firmware rules run on it. The reserved-information area, the monitoring
 * counters and the erase-state word are read from their own fixture sets. Tables of cases drive
 * most tests, and each failure is tagged with the fixture or word that caused it.
 */
#include "DriveFixtures.h"

#include "operations/info/DriveRISReader.h"
#include "operations/info/PhysicalDriveIdentityAttributes.h"
#include "operations/info/PhysicalDriveMNPStatistics.h"
#include "operations/info/PhysicalDriveSanitize.h"
#include "operations/info/PhysicalDriveStatus.h"
#include "schema/PhysicalDrive.h"

#include <gtest/gtest.h>

// The controller's replies about one drive, decoded from hand-written bytes: the identify
// record's status and firmware rules, the reserved-information area, the monitoring counters
// and the erase state.

using namespace Operations;
using PhysicalDriveTest::fixtureAs;
using PhysicalDriveTest::fixtureBytes;

namespace {

// Loads the named fixture from the "drive-status" set as a raw identify reply.
_PHYSICAL_DRIVE_STATUS identify(const std::string& name)
{
    return fixtureAs<_PHYSICAL_DRIVE_STATUS>("drive-status", name);
}

// One precedence case: the fixture, the two facts the caller supplies alongside the reply, and the
// rule that must win.
struct StatusCase {
    const char* fixture;
    bool transient;
    bool erasing;
    DriveStatusRule expected;
};

} // namespace

// The first rule that matches decides; a drive that is not present fails whatever else it says,
// and the drive's own erase survives only the rules below the first four.
TEST(DriveStatusRules, PrecedenceFollowsTheIdentifyRecord)
{
    // The same fixture can give different rules depending on the facts. "controller-erase" gives
    // CONTROLLER_ERASE when the drive is not erasing and KEEP_ERASE when it is, while
    // "more-flags-05" gives TRANSIENT_DATA_DRIVE, KEEP_ERASE or OK as the transient and erasing
    // flags change.
    const StatusCase cases[] = {
        {"absent-no-license", false, false, DriveStatusRule::FAILED},
        {"absent-psa", false, true, DriveStatusRule::FAILED_DUE_TO_PSA},
        {"no-license", false, true, DriveStatusRule::NO_SAS_LICENSE},
        {"predictive-pair", false, false, DriveStatusRule::PREDICTIVE_FAILURE},
        {"external-array", false, true, DriveStatusRule::NOT_SUPPORTED},
        {"more-flags-05", true, false, DriveStatusRule::TRANSIENT_DATA_DRIVE},
        {"controller-erase", false, false, DriveStatusRule::CONTROLLER_ERASE},
        {"controller-erase", false, true, DriveStatusRule::KEEP_ERASE},
        {"more-flags-05", false, true, DriveStatusRule::KEEP_ERASE},
        {"more-flags-05", false, false, DriveStatusRule::OK},
        {"more-flags-03", false, false, DriveStatusRule::OK},
        {"more-flags-07", false, false, DriveStatusRule::WEAR_PREDICTIVE_FAILURE},
        {"more-flags-0d", false, false, DriveStatusRule::WEAR_PREDICTIVE_FAILURE},
    };
    for (const StatusCase& c : cases) {
        const _PHYSICAL_DRIVE_STATUS reply = identify(c.fixture);
        // The block count is computed without large-drive support, so these cases never take the
        // 64-bit count.
        const DriveStatusFacts facts = {c.transient, c.erasing, totalBlocks(reply, false)};
        EXPECT_EQ(static_cast<int>(c.expected), static_cast<int>(driveStatusRule(reply, facts))) << c.fixture;
    }
    // A zero-size drive is tested apart from the table, with large-drive support on, and must give
    // SIZE_NOT_VALID.
    const _PHYSICAL_DRIVE_STATUS empty = identify("zero-size");
    EXPECT_EQ(static_cast<int>(DriveStatusRule::SIZE_NOT_VALID),
              static_cast<int>(driveStatusRule(empty, {false, false, totalBlocks(empty, true)})));
}

// All 32 bits set defer to the 64-bit count only on a controller that supports large drives.
TEST(DriveStatusRules, TotalBlocksOfLargeDrives)
{
    // The fixture holds 0xFFFFFFFF in its 32-bit size. With large-drive support the 64-bit count
    // 0x280000000 is used; without it the 32-bit value stands.
    const _PHYSICAL_DRIVE_STATUS reply = identify("all-ones-size");
    EXPECT_EQ(0x280000000ull, totalBlocks(reply, true));
    EXPECT_EQ(0xFFFFFFFFull, totalBlocks(reply, false));
}

TEST(DriveFirmwareRule, MinimumGoodRevisionAndUpdate)
{
    // An empty minimum means the drive's model has no entry, and then no update is required.
    const struct {
        const char* fixture;
        const char* minimum;
        bool update;
    } cases[] = {
        {"firmware-table-old", "QD05", true},    // from the table
        {"firmware-own-minimum", "QD01", false}, // the drive's own minimum wins
        {"firmware-other-model", "", false},
        {"firmware-prefix", "QD05", true},       // "QD0" is a proper prefix of "QD05"
    };
    for (const auto& c : cases) {
        const FirmwareJudgement judgement = judgeFirmware(identify(c.fixture));
        EXPECT_EQ(c.minimum, judgement.minimumGood) << c.fixture;
        EXPECT_EQ(c.update, judgement.updateRequired) << c.fixture;
    }
    // Revisions compare in order, so equal strings are not lower. "QD050" is not lower than "QD05"
    // either, which means a longer string sharing the prefix is never treated as older.
    EXPECT_TRUE(revisionLower("A", "B"));
    EXPECT_FALSE(revisionLower("B", "A"));
    EXPECT_FALSE(revisionLower("QD05", "QD05"));
    EXPECT_FALSE(revisionLower("QD050", "QD05"));
}

// Only an area whose signature, header value and CRC agree, and which holds the serial number
// and its drive's record, is valid; nothing outside what was read is touched.
TEST(ReservedInformationArea, HeaderChecksOnFixtures)
{
    // The header cases bound the accepted header value: 8 and 260 fail while 9 and 259 pass.
    const struct {
        const char* fixture;
        bool valid;
    } cases[] = {
        {"good", true},           {"bad-crc", false},     {"bad-signature", false}, {"header-8", false},
        {"header-260", false},    {"header-9", true},     {"header-259", true},     {"length-7", false},
        {"length-past", false},   {"short-length", true}, {"record-past", false},   {"short-area", false},
        {"long-serial", true},
    };
    for (const auto& c : cases) {
        const std::vector<std::uint8_t> bytes = fixtureBytes("ris-area", c.fixture);
        EXPECT_EQ(c.valid, RISArea(bytes.data(), bytes.size()).headerValid()) << c.fixture;
    }
    const std::vector<std::uint8_t> good = fixtureBytes("ris-area", "good");
    const RISArea area(good.data(), good.size());
    // The accessors on a valid area return the drive index, the serial number, and the box and bay
    // from the creating controller's record.
    EXPECT_EQ(1, area.driveIndex());
    EXPECT_EQ("QVC0RIS00042", area.creatingControllerSerialNumber());
    EXPECT_EQ(3, area.creatingControllerDriveBox());
    EXPECT_EQ(7, area.creatingControllerDriveBay());
    const std::vector<std::uint8_t> longSerial = fixtureBytes("ris-area", "long-serial");
    // A 16-character serial number comes back whole, not cut to the 12 of the good fixture.
    EXPECT_EQ("QVC0RIS000000042", RISArea(longSerial.data(), longSerial.size()).creatingControllerSerialNumber());
    const std::vector<std::uint8_t> past = fixtureBytes("ris-area", "record-past");
    // When the record lies past the bytes read, the box reads as 0 instead of reading beyond the
    // buffer.
    EXPECT_EQ(0, RISArea(past.data(), past.size()).creatingControllerDriveBox());
    // A null buffer of length 0 is invalid rather than dereferenced.
    EXPECT_FALSE(RISArea(nullptr, 0).headerValid());
}

// Counters with every bit set are left out; service hours and predictive failures never are.
TEST(MNPStatistics, CountersOfAReply)
{
    // Device number 3 is what appears below as ATTR_NAME_DEVICE_NUMBER.
    Schema::PhysicalDrive drive("pd", 3, 0);
    publishMNPCounters(drive, fixtureAs<_SENSE_MNP_STATISTICS>("mnp-statistics", "counters"));
    const std::map<std::string, std::string> published = PhysicalDriveTest::texts(drive);
    // Comparing the whole map means an extra attribute fails the test as surely as a missing one.
    // Predictive failures at 4294967295 are still published. Sectors written at
    // 18446744073709551614 is one below all 64 bits set, so it is kept.
    const std::map<std::string, std::string> expected = {
        {"ATTR_NAME_DEVICE_NUMBER", "3"},
        {"ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_DATA"},
        {"ATTR_NAME_MNP_SERVICE_HOURS", "1"},
        {"ATTR_NAME_MNP_PREDICTIVE_FAILURES", "4294967295"},
        {"ATTR_NAME_MNP_SECTORS_WRITTEN", "18446744073709551614"},
        {"ATTR_NAME_MNP_HARD_READ_ERRORS", "5"},
        {"ATTR_NAME_MNP_ECC_RECOVERED_READ_ERRORS", "0"},
        {"ATTR_NAME_MNP_HARD_WRITE_ERRORS", "0"},
        {"ATTR_NAME_MNP_RETRY_RECOVERED_WRITE_ERRORS", "0"},
        {"ATTR_NAME_MNP_SEEK_COUNT", "0"},
        {"ATTR_NAME_MNP_SEEK_ERRORS", "0"},
        {"ATTR_NAME_MNP_HOT_PLUG_COUNT", "0"},
        {"ATTR_NAME_MNP_FAILED_READ_RECOVERS", "0"},
        {"ATTR_NAME_MNP_SCSI_BUS_FAULTS", "0"},
        {"ATTR_NAME_MNP_DRQ_TIME_OUTS", "3"},
        {"ATTR_NAME_MNP_OTHER_TIME_OUTS", "0"},
        {"ATTR_NAME_MNP_FORMAT_ERRORS", "0"},
        {"ATTR_NAME_MNP_NOT_READY_ERRORS", "0"},
        {"ATTR_NAME_MNP_FAILED_WRITE_RECOVERS", "0"},
        {"ATTR_NAME_MNP_ABORTED_COMMANDS", "0"},
        {"ATTR_NAME_MNP_HARDWARE_ERRORS", "0"},
        {"ATTR_NAME_MNP_MEDIA_FAILURES", "0"},
    };
    EXPECT_EQ(expected, published);
}

// The word is read at the reply's own offset, whatever the controller's drive count; a word
// outside the reply is absent.
TEST(EraseState, WordsAtTheirOffset)
{
    // In the "regular" reply, drive 3's word is 0x3212 and drive 127's is 0x14BA, while drive 240
    // falls outside the reply and is reported absent.
    const std::vector<std::uint8_t> regular = fixtureBytes("erase-state", "regular");
    std::uint16_t word = 0;
    ASSERT_TRUE(eraseStateWord(regular.data(), regular.size(), 3, word));
    EXPECT_EQ(0x3212, word);
    ASSERT_TRUE(eraseStateWord(regular.data(), regular.size(), 127, word));
    EXPECT_EQ(0x14BA, word);
    EXPECT_FALSE(eraseStateWord(regular.data(), regular.size(), 240, word));
    // In "offset-past" the reply's offset leaves room for drive 0's word only, so drive 1 is
    // absent.
    const std::vector<std::uint8_t> nearEnd = fixtureBytes("erase-state", "offset-past");
    EXPECT_TRUE(eraseStateWord(nearEnd.data(), nearEnd.size(), 0, word));
    EXPECT_FALSE(eraseStateWord(nearEnd.data(), nearEnd.size(), 1, word));
    const std::vector<std::uint8_t> huge = fixtureBytes("erase-state", "offset-huge");
    // A huge offset makes even drive 0 absent, and so does cutting the reply to 3 bytes.
    EXPECT_FALSE(eraseStateWord(huge.data(), huge.size(), 0, word));
    EXPECT_FALSE(eraseStateWord(huge.data(), 3, 0, word));
}

// The high byte is the percent (0x32 is 50, 0x64 is 100 and 0x7F is 127), and the low byte selects
// the status and the pattern. An empty pattern expects `erasePattern` to keep its constructed
// value.
TEST(EraseState, WordDecoding)
{
    const struct {
        std::uint16_t word;
        const char* status;
        const char* eraseStatus;
        const char* pattern; // "" untouched
        std::uint16_t percent;
    } cases[] = {
        {0x3212, "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS", "ATTR_VALUE_ERASE_STATUS_ERASING", "ATTR_VALUE_ERASE_PATTERN_1", 50},
        {0x0091, "ATTR_VALUE_STATUS_QUEUED_FOR_ERASE", "ATTR_VALUE_ERASE_STATUS_QUEUED_FOR_ERASE",
         "ATTR_VALUE_ERASE_PATTERN_OVERWRITE", 0}, // sanitize pattern 4 names the method
        {0x00BA, "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS", "ATTR_VALUE_ERASE_STATUS_ERASING",
         "ATTR_VALUE_ERASE_PATTERN_SANITIZE_UNKNOWN", 0},
        {0x00A2, "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS", "ATTR_VALUE_ERASE_STATUS_ERASING",
         "ATTR_VALUE_ERASE_PATTERN_CRYPTO_SCRAMBLE", 0},
        {0x00CA, "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS", "ATTR_VALUE_ERASE_STATUS_ERASING",
         "ATTR_VALUE_ERASE_PATTERN_UNMAP", 0},
        {0x00E2, "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS", "ATTR_VALUE_ERASE_STATUS_ERASING", "ATTR_VALUE_ERASE_PATTERN_2", 0},
        {0x6403, "ATTR_VALUE_STATUS_ERASE_COMPLETED", "ATTR_VALUE_ERASE_STATUS_COMPLETED", "", 100},
        {0x0004, "ATTR_VALUE_STATUS_ERASE_FAILED", "ATTR_VALUE_ERASE_STATUS_FAILED", "", 0},
        {0x0005, "ATTR_VALUE_STATUS_ERASE_ABORTED", "ATTR_VALUE_ERASE_STATUS_ABORTED", "", 0},
        {0x7F06, "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS", "ATTR_VALUE_ERASE_STATUS_ERASING", "", 127},
    };
    for (const auto& c : cases) {
        EraseProgress progress;
        decodeEraseState(c.word, progress);
        EXPECT_EQ(c.status, progress.status) << std::hex << c.word;
        EXPECT_EQ(c.eraseStatus, progress.eraseStatus) << std::hex << c.word;
        EXPECT_EQ(c.pattern, progress.erasePattern) << std::hex << c.word;
        EXPECT_EQ(c.percent, progress.percent) << std::hex << c.word;
    }
}
