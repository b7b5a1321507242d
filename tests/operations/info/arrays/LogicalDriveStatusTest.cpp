/*
 * Tests how a logical drive's status reply becomes attributes, and the operation that reads that
 * status again. Each fixture test builds a tree with one array and logical drive 3. It shapes a
 * status reply byte by byte, copies it into the buffer type the publishers take, and reads the
 * published attributes back as text. Progress percentages compare the blocks left in the reply
 * with totals held on the drive: blocks per drive for rebuild and parity initialisation, usable
 * blocks for expansion. Attributes stay on the same drive between publishes, so many checks
 * confirm that values from an earlier state are removed.
 */
#include "ArraysTestSupport.h"

#include "identity/CapabilityMask.h"
#include "operations/info/ReadExpandRebuildInfo.h"
#include "operations/info/ReadLogicalDriveInfo.h"

#include <gtest/gtest.h>

// The status of a logical drive: its status text, encryption, progress of a rebuild, expansion
// or initialisation, the drives being rebuilt, and the spare flags; and the expand-and-rebuild
// read that asks the controller for its progress again.

using namespace ArraysTest;
using Operations::ReadLogicalDriveInfo;

namespace {

// The config sense code is answered only in the encryption test; the status sense code is answered
// for logical drive 3 when the status is read again.
const std::uint8_t SENSE_CONFIG = 0x50, SENSE_STATUS = 0x12;
// Unit status codes written into the reply's status byte; each one selects which progress the
// publishers compute.
const std::uint8_t RECOVERING = 5, READY = 4, EXPANDING = 10, QUEUED = 12, RPI = 18;

// The fixture holds an array and its logical drive 3, with the totals that the progress
// percentages divide by.
struct LogicalDriveStatus : testing::Test {
    LogicalDriveStatus() : array(tree.array({3}, {0, 1, 2, 3})), drive(tree.logicalDrive(array, 3))
    {
        // SSD caching stays supported unless a test removes it, so a caching association alone
        // does not make the status unsupported.
        tree.set(tree.controller, "ATTR_NAME_SSD_CACHING_SUPPORTED", "ATTR_VALUE_SSD_CACHING_SUPPORTED_TRUE");
        // Total for rebuild and parity initialisation: 250000 left gives (1000000 − 250000) /
        // 1000000 = 75 percent.
        tree.set(drive, "ATTR_NAME_BLOCKS_PER_DRIVE", "1000000");
        // Total for expansion: 750000 left of 3000000 gives 75 percent.
        tree.set(drive, "ATTR_NAME_USEABLE_BLOCKS", "3000000");
        // One drive of fault tolerance; the rebuild case table overrides it for each row.
        tree.set(drive, "ATTR_NAME_DRIVES_FOR_FAULT_TOLERANCE", "1");
    }

    Schema::LogicalDrive& logical() { return as<Schema::LogicalDrive>(drive); }

    // Copies the reply into a buffer exactly its size, so a short reply stays short, then runs
    // status and progress first and spare status second on the same buffer.
    void publish(const Reply& reply)
    {
        Common::copy_ptr<_LOGICAL_DRIVE_STATUS> held(static_cast<unsigned>(reply.bytes.size()));
        std::memcpy(held.get(), reply.bytes.data(), reply.bytes.size());
        ReadLogicalDriveInfo::publishStatusAndProgress(logical(), held);
        ReadLogicalDriveInfo::publishVolumeSpareStatus(logical(), held);
    }

    ScriptedController controller;
    Tree tree;
    DevicePtr array;
    DevicePtr drive;
};

// Builds a recovering status with the 32-bit blocks-left count and a rebuild-map bit for each
// listed drive; the 64-bit count stays zero.
Reply rebuilding(std::uint64_t left, std::initializer_list<unsigned> drives)
{
    Reply r = status(RECOVERING);
    r.le(Status::BLOCKS_LEFT, left, 4);
    for (unsigned d : drives)
        r.drive(Status::REBUILDING_MAP, d);
    return r;
}

} // namespace

namespace {

// Tolerance and total are written to the drive before the publish, left and bigLeft fill the
// 32-bit and 64-bit counts, and the last three fields are expected texts, with "(absent)" for no
// attribute.
struct RebuildCase {
    const char* name;
    const char* tolerance;
    std::vector<unsigned> rebuilding;
    std::uint64_t left;
    std::uint64_t bigLeft;
    const char* total;
    const char* percent;
    const char* faultTolerance;
    const char* blocksLeft;
};

} // namespace

TEST_F(LogicalDriveStatus, RebuildProgressAndTheShareOfFaultToleranceRestored)
{
    // With a tolerance of two and one drive rebuilding, 87.5 is (100 + 75) / 2. An all-ones 32-bit
    // count with a nonzero 64-bit count gives 6000000000 left of 8000000000, so 25 percent; with
    // the 64-bit count zero, 4294967295 of 8589934590 gives 50. Two drives rebuilding against a
    // tolerance of one, or a tolerance of zero, give no fault-tolerance share. More left than the
    // total reads as 0, not negative.
    const RebuildCase rows[] = {
        {"one of one", "1", {1}, 250000, 0, "1000000", "75.000000", "75.000000", "250000"},
        {"one of two", "2", {1}, 250000, 0, "1000000", "75.000000", "87.500000", "250000"},
        {"two of one", "1", {1, 2}, 250000, 0, "1000000", "75.000000", "(absent)", "250000"},
        {"64-bit count", "1", {1}, 0xFFFFFFFF, 6000000000ull, "8000000000", "25.000000", "25.000000", "6000000000"},
        {"all ones without a 64-bit count", "1", {1}, 0xFFFFFFFF, 0, "8589934590", "50.000000", "50.000000", "4294967295"},
        {"no total: no percentage", "1", {1}, 250000, 0, "0", "(absent)", "(absent)", "250000"},
        {"more left than the total", "1", {1}, 2000000, 0, "1000000", "0.000000", "0.000000", "2000000"},
        {"no fault tolerance", "0", {1}, 250000, 0, "1000000", "75.000000", "(absent)", "250000"},
        {"no drive named as rebuilt: at most 100", "2", {}, 250000, 0, "1000000", "75.000000", "100.000000", "250000"},
    };
    // All rows share one drive, so each publish must overwrite or remove what the previous row
    // left.
    for (const RebuildCase& row : rows) {
        tree.set(drive, "ATTR_NAME_DRIVES_FOR_FAULT_TOLERANCE", row.tolerance);
        tree.set(drive, "ATTR_NAME_BLOCKS_PER_DRIVE", row.total);
        Reply reply = status(RECOVERING);
        reply.le(Status::BLOCKS_LEFT, row.left, 4).le(Status::BIG_BLOCKS_LEFT, row.bigLeft, 8);
        for (unsigned d : row.rebuilding)
            reply.drive(Status::REBUILDING_MAP, d);
        publish(reply);
        EXPECT_EQ("ATTR_VALUE_STATUS_RECOVERING", text(drive, "ATTR_NAME_STATUS")) << row.name;
        EXPECT_EQ(row.percent, text(drive, "ATTR_NAME_REBUILD_PERCENT_COMPLETE")) << row.name;
        EXPECT_EQ(row.faultTolerance, text(drive, "ATTR_NAME_REBUILD_FAULT_TOLERANCE_PERCENT_COMPLETE")) << row.name;
        EXPECT_EQ(row.blocksLeft, text(drive, "ATTR_NAME_BLOCKS_LEFT_TO_REBUILD")) << row.name;
    }
}

TEST_F(LogicalDriveStatus, ExpansionQueuedStatesAndInitialisation)
{
    // Expansion is measured against usable blocks, so no rebuild percentage is set for an
    // expanding drive.
    publish(status(EXPANDING).le(Status::BLOCKS_LEFT, 750000, 4));
    EXPECT_EQ("75.000000", text(drive, "ATTR_NAME_EXPAND_PERCENT_COMPLETE"));
    EXPECT_EQ("750000", text(drive, "ATTR_NAME_BLOCKS_LEFT_TO_EXPAND"));
    EXPECT_EQ("(absent)", text(drive, "ATTR_NAME_REBUILD_PERCENT_COMPLETE"));

    // A queued expansion with everything still left reports 0 percent rather than leaving the
    // value out.
    publish(status(QUEUED).le(Status::BLOCKS_LEFT, 3000000, 4));
    EXPECT_EQ("0.000000", text(drive, "ATTR_NAME_EXPAND_PERCENT_COMPLETE"));
    EXPECT_EQ("3000000", text(drive, "ATTR_NAME_BLOCKS_LEFT_TO_EXPAND"));

    // READY is counted as a rebuild against blocks per drive, 1000000 left of 1000000 giving 0
    // percent, and the expansion values from the previous publish are removed.
    publish(status(READY).le(Status::BLOCKS_LEFT, 1000000, 4));
    EXPECT_EQ("0.000000", text(drive, "ATTR_NAME_REBUILD_PERCENT_COMPLETE"));
    EXPECT_EQ("1000000", text(drive, "ATTR_NAME_BLOCKS_LEFT_TO_REBUILD"));
    EXPECT_EQ("(absent)", text(drive, "ATTR_NAME_EXPAND_PERCENT_COMPLETE"));

    // Parity initialisation: 600000 left of 1000000 is 40 percent; the rebuild values set under
    // READY are removed.
    publish(status(RPI).le(Status::BLOCKS_LEFT, 600000, 4));
    EXPECT_EQ("40.000000", text(drive, "ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE_EXTENDED"));
    EXPECT_EQ("(absent)", text(drive, "ATTR_NAME_BLOCKS_LEFT_TO_REBUILD"));

    // Status 0 with unit flag 0x80 is expected to read as an erase in progress; the media-exchange
    // and expand-failure bytes each set their flag, and the earlier parity percentage is removed.
    publish(status(0).byte(Status::UNIT_FLAGS, 0x80).byte(Status::MEDIA_EXCHANGED, 1).byte(Status::EXPAND_FAILURE, 2));
    EXPECT_EQ("ATTR_VALUE_STATUS_ERASE_IN_PROGRESS", text(drive, "ATTR_NAME_STATUS"));
    EXPECT_EQ("(absent)", text(drive, "ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE_EXTENDED"));
    EXPECT_EQ("ATTR_VALUE_MEDIA_EXCHANGE_READY_TRUE", text(drive, "ATTR_NAME_MEDIA_EXCHANGE_READY"));
    EXPECT_EQ("ATTR_VALUE_EXPAND_FAILURE_TRUE", text(drive, "ATTR_NAME_EXPAND_FAILURE"));
}

// The drive the status names is being rebuilt; the other drives of the map wait their turn.
TEST_F(LogicalDriveStatus, TheDrivesBeingRebuiltAreMarked)
{
    // Statuses are set first, because the wide test shows that a drive without a status is not
    // given a waiting one.
    const DevicePtr named = tree.physicalDrive(1);
    const DevicePtr waiting = tree.physicalDrive(2);
    const DevicePtr failed = tree.physicalDrive(3);
    tree.set(named, "ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK");
    tree.set(waiting, "ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK");
    tree.set(failed, "ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED");
    // BIG_REBUILDING names drive 1 as rebuilding, while 2 and 3 are only in the map; drive 3 keeps
    // FAILED, so waiting is set only on the drive that has not failed.
    publish(rebuilding(10, {1, 2, 3}).byte(Status::BIG_REBUILDING, 1));
    EXPECT_EQ("ATTR_VALUE_STATUS_REBUILDING", text(named, "ATTR_NAME_STATUS"));
    EXPECT_EQ("ATTR_VALUE_STATUS_REBUILD_WAIT", text(waiting, "ATTR_NAME_STATUS"));
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILED", text(failed, "ATTR_NAME_STATUS"));
}

// On a controller of more than 128 devices the drive may be named by the 16-bit field, or by
// a per-drive percentage between 1 and 99; an offset past the reply names nobody.
TEST(LogicalDriveRebuildWide, DrivesNamedByTheWordOrByTheirPercentages)
{
    // Each variant builds its own controller and tree, with physical drives 200 and 201, which a
    // single byte field cannot name.
    for (const char* how : {"word", "percentages", "percentages past the reply"}) {
        ScriptedController controller;
        Tree tree(64, 256);
        const DevicePtr array = tree.array({0}, {0, 1, 2});
        const DevicePtr drive = tree.logicalDrive(array, 0);
        const DevicePtr first = tree.physicalDrive(200);
        const DevicePtr second = tree.physicalDrive(201);
        // Room for the status, 32 spare bytes, then a 256-byte percentage table at SIZE + 32,
        // indexed by drive number.
        Reply reply(Status::SIZE + 32 + 256);
        // The all-ones values in both rebuilding fields leave the choice to the word variant or to
        // the percentages.
        reply.byte(Status::UNIT_STATUS, RECOVERING).byte(Status::BIG_REBUILDING, 0xFF).le(Status::EXTENDED_REBUILDING, 0xFFFF, 2);
        // The rebuild map sits at offset SIZE, reached through its offset field, with drives 200
        // and 201 set in it.
        reply.le(Status::REBUILDING_MAP_OFFSET, Status::SIZE, 2).drive(Status::SIZE, 200).drive(Status::SIZE, 201);
        const std::string what = how;
        // With percentages, drive 200 at 100 is done and 201 at 42 is in progress, so 201 is
        // named; an offset of 0xFFF0 points past the reply.
        if (what == "word")
            reply.le(Status::EXTENDED_REBUILDING, 201, 2);
        else
            reply.le(Status::PERCENT_OFFSET, what == "percentages" ? Status::SIZE + 32 : 0xFFF0, 2)
                .byte(Status::SIZE + 32 + 200, 100)
                .byte(Status::SIZE + 32 + 201, 42);
        Common::copy_ptr<_LOGICAL_DRIVE_STATUS> held(static_cast<unsigned>(reply.bytes.size()));
        std::memcpy(held.get(), reply.bytes.data(), reply.bytes.size());
        ReadLogicalDriveInfo::publishStatusAndProgress(as<Schema::LogicalDrive>(drive), held);
        // Neither drive was given a status: the named one still gets REBUILDING, while drive 200
        // in the map stays without one.
        const bool marked = what != "percentages past the reply";
        EXPECT_EQ(marked ? "ATTR_VALUE_STATUS_REBUILDING" : "(absent)", text(second, "ATTR_NAME_STATUS")) << how;
        EXPECT_EQ("(absent)", text(first, "ATTR_NAME_STATUS")) << how << ": no status of its own to wait with";
    }
}

TEST_F(LogicalDriveStatus, EncryptionFlagsWhereTheControllerEncrypts)
{
    // The same reply is published before and after the controller enables encryption; only the
    // second publish sets encryption attributes.
    Reply reply = status().byte(Status::ENCRYPTION, 0x0B).byte(Status::ADDITIONAL_ENCRYPTION, 0x0D);
    publish(reply);
    EXPECT_EQ("(absent)", text(drive, "ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION"));
    tree.set(tree.controller, "ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE");
    // The encrypted publish is given an answer to the config sense command.
    controller.answer(SENSE_CONFIG, configuration({0}));
    publish(reply);
    EXPECT_EQ("ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON", text(drive, "ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION"));
    EXPECT_EQ("ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_KEYWAIT_TRUE", text(drive, "ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_KEYWAIT"));
    EXPECT_EQ("ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_REKEY_WAIT_FALSE",
              text(drive, "ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_REKEY_WAIT"));
    EXPECT_EQ("ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_REKEY_RUNNING_TRUE",
              text(drive, "ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_REKEY_RUNNING"));
    EXPECT_EQ("ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_TRUE",
              text(drive, "ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE"));
    EXPECT_EQ("ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS_RESTORE_IN_PROGRESS",
              text(drive, "ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS"));
    // A reply too short to hold the additional flags does not have them read.
    drive->RemoveAttribute("ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS");
    // The old value was removed just above, so its absence here shows that the publish with fixed
    // length 1051 skipped the additional byte rather than keeping an old value.
    publish(reply.le(Status::FIXED_LENGTH, 1051, 4));
    EXPECT_EQ("(absent)", text(drive, "ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS"));
}

TEST_F(LogicalDriveStatus, PathsCachingSupportAndSpares)
{
    tree.set(tree.controller, "ATTR_NAME_MULTI_PATH_SUPPORTED", "ATTR_VALUE_MULTI_PATH_SUPPORTED_TRUE");
    // CABLING 0x02 on a multi-path controller is expected to read as a path failure; spare byte
    // 0xE1 is ignored while experimental capabilities are off.
    publish(status().byte(Status::CABLING, 0x02).byte(Status::SPARE_STATUS, 0xE1));
    EXPECT_EQ("ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE", text(drive, "ATTR_NAME_MULTI_DOMAIN_STATUS"));
    EXPECT_EQ("(absent)", text(drive, "ATTR_NAME_VOLUME_SPARE_STATUS_DESIGNATED")) << "experimental flags are off";
    EXPECT_EQ("(absent)", text(drive, "ATTR_NAME_VOLUME_SPARE_STATUS_PREDICTIVE_REBUILD_ACTIVE"));

    // With predictive spare rebuild enabled and experimental capabilities on, the same spare byte
    // 0xE1 is read into four flags.
    tree.set(tree.controller, "ATTR_NAME_PREDICTIVE_SPARE_REBUILD", "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED");
    // The experimental switch is a process-wide static, so it is turned off again right after the
    // publish and before any check, leaving other tests unaffected.
    Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableExperimental = true;
    publish(status().byte(Status::SPARE_STATUS, 0xE1));
    Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableExperimental = false;
    EXPECT_EQ("ATTR_VALUE_VOLUME_SPARE_STATUS_DESIGNATED_TRUE", text(drive, "ATTR_NAME_VOLUME_SPARE_STATUS_DESIGNATED"));
    EXPECT_EQ("ATTR_VALUE_VOLUME_SPARE_STATUS_REBUILDING_FALSE", text(drive, "ATTR_NAME_VOLUME_SPARE_STATUS_REBUILDING"));
    EXPECT_EQ("ATTR_VALUE_VOLUME_SPARE_STATUS_AVAILABLE_FOR_ACTIVATION_TRUE",
              text(drive, "ATTR_NAME_VOLUME_SPARE_STATUS_AVAILABLE_FOR_ACTIVATION"));
    EXPECT_EQ("ATTR_VALUE_VOLUME_SPARE_STATUS_PREDICTIVE_REBUILD_COMPLETE_TRUE",
              text(drive, "ATTR_NAME_VOLUME_SPARE_STATUS_PREDICTIVE_REBUILD_COMPLETE"));

    // Without SSD caching, a logical drive in a cache pair cannot be used here.
    tree.controller->RemoveAttribute("ATTR_NAME_SSD_CACHING_SUPPORTED");
    // The status moves to unsupported and back on one drive, so the publish must overwrite it in
    // both directions.
    tree.set(drive, "ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN");
    publish(status());
    EXPECT_EQ("ATTR_VALUE_STATUS_UNSUPPORTED_ON_THIS_CONTROLLER", text(drive, "ATTR_NAME_STATUS"));
    tree.set(drive, "ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_NONE");
    publish(status());
    EXPECT_EQ("ATTR_VALUE_STATUS_OK", text(drive, "ATTR_NAME_STATUS"));
}

// The expand-and-rebuild read: its own status read past the reply cache, its values on the
// logical drive and in the result.
TEST_F(LogicalDriveStatus, ExpandAndRebuildProgressReadAgain)
{
    // The filter passes while blocks remain to expand and the drive is expanding.
    Operations::ReadExpandRebuildInfo read;
    tree.set(drive, "ATTR_NAME_BLOCKS_LEFT_TO_EXPAND", "1");
    tree.set(drive, "ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_EXPANDING");
    EXPECT_TRUE(read.pFilterImpl()->apply(drive).available);

    // The status of logical drive 3 is answered with a rebuild of 250000 left; the recorded bypass
    // flag shows that the one send skipped the reply cache.
    controller.answer(SENSE_STATUS, 3, rebuilding(250000, {1}));
    Core::OperationReturn result = read.visit(logical());
    EXPECT_TRUE(result.IsSuccess());
    EXPECT_EQ(std::vector<bool>{true}, controller.bypassed);
    // A tolerance of one with one drive rebuilding gives the same 75 percent for both shares, on
    // the drive and in the result.
    for (const char* name : {"ATTR_NAME_REBUILD_PERCENT_COMPLETE", "ATTR_NAME_REBUILD_FAULT_TOLERANCE_PERCENT_COMPLETE"}) {
        EXPECT_EQ("75.000000", text(drive, name)) << name;
        EXPECT_EQ("75.000000", text(result, name)) << name;
    }
    EXPECT_EQ("250000", text(result, "ATTR_NAME_BLOCKS_LEFT_TO_REBUILD"));
    // The expansion count set before the read is removed because the new status is a rebuild.
    EXPECT_EQ("(absent)", text(drive, "ATTR_NAME_BLOCKS_LEFT_TO_EXPAND"));

    // READY with no blocks-left value still reports 0 percent, but no block count.
    controller.answer(SENSE_STATUS, 3, status(READY));
    read.visit(logical());
    EXPECT_EQ("0.000000", text(drive, "ATTR_NAME_REBUILD_PERCENT_COMPLETE"));
    EXPECT_EQ("(absent)", text(drive, "ATTR_NAME_BLOCKS_LEFT_TO_REBUILD"));

    // Finished: nothing is left and the filter stops passing.
    controller.answer(SENSE_STATUS, 3, status(0));
    // Status 0 returns the drive to OK and clears its progress, so the filter finds nothing left
    // to do.
    read.visit(logical());
    EXPECT_EQ("ATTR_VALUE_STATUS_OK", text(drive, "ATTR_NAME_STATUS"));
    EXPECT_FALSE(read.pFilterImpl()->apply(drive).available);
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE",
              read.pFilterImpl()->apply(drive).GetAttributeString("ATTR_NAME_UNAVAILABLE_REASON"));

    // A failed read reports its status and leaves the logical drive's status alone.
    controller.refuse(SENSE_STATUS, 3);
    result = read.visit(logical());
    EXPECT_FALSE(result.IsSuccess());
    EXPECT_EQ("ATTR_VALUE_STATUS_OK", text(drive, "ATTR_NAME_STATUS"));
}

TEST_F(LogicalDriveStatus, ExpansionReadAgainWithATotalOfZero)
{
    // With usable blocks of zero, the raw count of 5 is the only expansion value in the result.
    tree.set(drive, "ATTR_NAME_USEABLE_BLOCKS", "0");
    controller.answer(SENSE_STATUS, 3, status(EXPANDING).le(Status::BLOCKS_LEFT, 5, 4));
    const Core::OperationReturn result = Operations::ReadExpandRebuildInfo().visit(logical());
    EXPECT_EQ("5", text(result, "ATTR_NAME_BLOCKS_LEFT_TO_EXPAND"));
    EXPECT_EQ("(absent)", text(result, "ATTR_NAME_EXPAND_PERCENT_COMPLETE")) << "no total, no percentage";
}
