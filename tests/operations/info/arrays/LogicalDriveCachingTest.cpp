/*
 * Tests ReadLogicalDriveInfo's two static publishers, called directly with a held copy of a
 * hand-built reply. publishCaching reads the logical drive's configuration and sends CACHE_PAGES
 * reads to the scripted controller, keyed by target. It then sets or removes the drive's caching,
 * accelerator and SSD cache attributes. publishParityAndSurfaceStatus reads a surface status
 * record, directly or through the offsets stored in it. It sets the parity initialisation and
 * surface analysis attributes for the drive's RAID level and status. Each table test feeds one
 * fixture publish after another, so it relies on each publish removing the attributes it no longer
 * applies.
 */
#include "ArraysTestSupport.h"

#include "operations/info/ReadLogicalDriveInfo.h"

#include <gtest/gtest.h>

// How a logical drive is cached (the controller's cache, an SSD cache pair, the I/O bypass) and
// what the controller's surface analysis says of it.

using namespace ArraysTest;
using Operations::ReadLogicalDriveInfo;

namespace {

const std::uint8_t CACHE_PAGES = 0xC1;
// A target is a page in the upper 16 bits and a logical drive number below: STATISTICS | 3 is
// 65539, SETTINGS | 5 is 5.
const std::uint32_t SETTINGS = 0, STATISTICS = 1 << 16;

// A cache status page with a four-byte disabled map at 0 and a disabled byte at 8; both zero leave
// the controller's cache on.
Reply cacheStatus(std::uint8_t disabled = 0, std::uint32_t disabledMap = 0)
{
    Reply r(512);
    r.le(0, disabledMap, 4).byte(8, disabled);
    return r;
}

// A statistics page: length 112, a state byte at 3, dirty lines at 4 and the starting dirty count
// at 108.
Reply statistics(std::uint8_t state, std::uint32_t dirty, std::uint32_t starting)
{
    Reply r(512);
    r.le(0, 112, 2).byte(3, state).le(4, dirty, 4).le(108, starting, 4);
    return r;
}

// A settings page with only bytes 13 and 14 written.
Reply settings(std::uint8_t requested, std::uint8_t reason)
{
    Reply r(512);
    r.byte(13, requested).byte(14, reason);
    return r;
}

// A one-drive configuration with the cache members from offset 268 on. `other` is the paired unit,
// and fixedLength decides whether those members count as present.
Reply cachePair(std::uint8_t bits, std::uint16_t other, std::uint32_t fixedLength = 1024, std::uint8_t moreUnitFlags = 0)
{
    Reply r = configuration({0});
    r.le(Config::FIXED_LENGTH, fixedLength, 4).byte(Config::CACHE_BITS, bits).le(Config::CACHE_OTHER, other, 2);
    r.byte(Config::CACHE_ALGORITHM, 2).byte(Config::CACHE_POLICY, 3).le(Config::CACHE_LINE, 64, 4);
    r.byte(Config::MORE_UNIT_FLAGS, moreUnitFlags);
    return r;
}

struct Caching : testing::Test {
    // Logical drive 3 is the drive under test, so its own pages are keyed 3 and STATISTICS | 3.
    // Every test gets a cache status reply with nothing disabled.
    Caching() : array(tree.array({3}, {0})), drive(tree.logicalDrive(array, 3))
    {
        controller.byTarget(CACHE_PAGES);
        controller.answer(CACHE_PAGES, 0, cacheStatus());
    }

    void publish(const Reply& config)
    {
        // A held configuration buffer of the reply's own size, filled with the reply's bytes.
        Common::copy_ptr<_LOGICAL_DRIVE_CONFIG> held(static_cast<unsigned>(config.bytes.size()));
        std::memcpy(held.get(), config.bytes.data(), config.bytes.size());
        ReadLogicalDriveInfo::publishCaching(as<Schema::LogicalDrive>(drive), held);
    }
    void supported() { tree.set(tree.controller, "ATTR_NAME_SSD_CACHING_SUPPORTED", "ATTR_VALUE_SSD_CACHING_SUPPORTED_TRUE"); }
    std::string value(const char* name) { return text(drive, name); }

    ScriptedController controller;
    Tree tree;
    DevicePtr array;
    DevicePtr drive;
};

} // namespace

TEST_F(Caching, WithoutSsdCachingTheConfigurationAloneTellsTheRole)
{
    // The members are not taken as present in a fixed part that ends before them.
    publish(cachePair(1, 5, 268));
    EXPECT_EQ("ATTR_VALUE_CACHING_ASSOCIATION_NONE", value("ATTR_NAME_CACHING_ASSOCIATION"));
    EXPECT_EQ("ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_CONTROLLER_CACHE", value("ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR"));

    // A fixed length of 300 covers the cache members through CACHE_LINE, which ends at 279; 268
    // ended exactly where they begin.
    publish(cachePair(2, 5, 300));
    EXPECT_EQ("ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN", value("ATTR_NAME_CACHING_ASSOCIATION"));
    // A primary unit names its pair by `other` and itself by its own number, 3.
    EXPECT_EQ("5", value("ATTR_NAME_CACHE_LUN"));
    EXPECT_EQ("3", value("ATTR_NAME_PRIMARY_LUN"));
    EXPECT_EQ("ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACK", value("ATTR_NAME_CACHE_WRITE_POLICY"));
    // Without SSD caching support no cache algorithm is published, even for a pair.
    EXPECT_EQ("(absent)", value("ATTR_NAME_CACHE_ALGORITHM"));
    EXPECT_EQ("ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_SSD_CACHE", value("ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR"));
    // Bit 0x08 of the more-unit flags turns the accelerator into the I/O bypass.
    publish(cachePair(2, 5, 300, 0x08));
    EXPECT_EQ("ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_IO_BYPASS", value("ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR"));

    publish(cachePair(4, 5, 300));
    EXPECT_EQ("(absent)", value("ATTR_NAME_CACHING_ASSOCIATION")) << "other bits only";
    // Four publishes made four page reads, one each.
    EXPECT_TRUE(controller.sendsOf(CACHE_PAGES).size() == 4u) << "only the cache status was read";
}

namespace {

struct PairCase {
    const char* name;
    std::uint8_t bits;
    std::uint8_t state;
    const char* association;
    // Compared with the third CACHE_PAGES send, after the cache status and statistics reads.
    const char* settingsFor; // the logical unit whose settings were read; null: none
};

} // namespace

// With SSD caching the statistics tell whether the pair is destroyed, which changes the role.
TEST_F(Caching, WithSsdCachingTheRoleFollowsTheBitsAndTheCacheState)
{
    supported();
    controller.answer(CACHE_PAGES, SETTINGS | 5, settings(2, 3));
    controller.answer(CACHE_PAGES, SETTINGS | 3, settings(2, 3));
    const PairCase rows[] = {
        {"cache unit", 1, 1, "ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN", "C1:3"},
        {"primary unit", 2, 1, "ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN", "C1:5"},
        {"cache unit, destroyed", 1, 16, "(absent)", nullptr},
        {"both bits, destroyed", 3, 16, "ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN", "C1:5"},
        {"primary, destroyed", 2, 16, "ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN", "C1:5"},
        {"no bits", 0, 1, "ATTR_VALUE_CACHING_ASSOCIATION_NONE", nullptr},
    };
    for (const PairCase& row : rows) {
        // The send log is cleared so that each row counts only its own page reads.
        controller.sends.clear();
        controller.answer(CACHE_PAGES, STATISTICS | 3, statistics(row.state, 250, 0));
        publish(cachePair(row.bits, 5));
        EXPECT_EQ(row.association, value("ATTR_NAME_CACHING_ASSOCIATION")) << row.name;
        const std::vector<std::string> pages = controller.sendsOf(CACHE_PAGES);
        // Cache status, statistics and settings make three pages; without a settings read there
        // are two.
        const bool settingsRead = pages.size() == 3;
        EXPECT_EQ(row.settingsFor != nullptr, settingsRead) << row.name;
        if (row.settingsFor && settingsRead) {
            EXPECT_EQ(row.settingsFor, pages[2]) << row.name;
        }
        // The algorithm, line size and write-policy values come from cachePair and settings(2, 3)
        // and are the same in every row that keeps a role.
        if (row.association != std::string("(absent)") && row.bits != 0) {
            EXPECT_EQ("ATTR_VALUE_CACHE_ALGORITHM_HASHING2", value("ATTR_NAME_CACHE_ALGORITHM")) << row.name;
            EXPECT_EQ("64", value("ATTR_NAME_CACHE_LINE_SIZE")) << row.name;
            EXPECT_EQ("ATTR_VALUE_CACHE_WRITE_POLICY_STATUS_NO_LICENSE", value("ATTR_NAME_CACHE_WRITE_POLICY_STATUS")) << row.name;
            EXPECT_EQ("ATTR_VALUE_CACHE_WRITE_POLICY_REQUESTED_WRITETHROUGH", value("ATTR_NAME_CACHE_WRITE_POLICY_REQUESTED"))
                << row.name;
        }
    }
}

TEST_F(Caching, StatisticsGiveTheStateDirtyLinesAndFlushProgress)
{
    supported();
    const struct {
        std::uint32_t dirty;
        std::uint32_t starting;
        const char* progress;
    } rows[] = {{250, 1000, "0.750000"}, {250, 0, "(absent)"}, {1500, 1000, "0.000000"}, {0, 1000, "1.000000"}};
    for (const auto& row : rows) {
        controller.answer(CACHE_PAGES, STATISTICS | 3, statistics(32, row.dirty, row.starting));
        publish(cachePair(1, 5));
        EXPECT_EQ("ATTR_VALUE_LU_CACHE_STATE_FLUSHING", value("ATTR_NAME_LU_CACHE_STATE"));
        EXPECT_EQ(std::to_string(row.dirty), value("ATTR_NAME_DIRTY_CACHE_LINES"));
        // A starting count of zero is left out rather than published as 0.
        EXPECT_EQ(row.starting ? std::to_string(row.starting) : "(absent)", value("ATTR_NAME_STARTING_DIRTY_CACHE_LINES"));
        EXPECT_EQ(row.progress, value("ATTR_NAME_CACHE_FLUSH_PROGRESS_PERCENT")) << row.dirty << " of " << row.starting;
    }
    // Codes that combine bits are not decoded.
    controller.answer(CACHE_PAGES, STATISTICS | 3, statistics(3, 0, 0));
    publish(cachePair(1, 5));
    EXPECT_EQ("ATTR_VALUE_LU_CACHE_STATE_DDR_UNSAFE", value("ATTR_NAME_LU_CACHE_STATE"));
    controller.answer(CACHE_PAGES, STATISTICS | 3, statistics(5, 0, 0));
    publish(cachePair(1, 5));
    EXPECT_EQ("ATTR_VALUE_LU_CACHE_STATE_UNKNOWN", value("ATTR_NAME_LU_CACHE_STATE"));
}

TEST_F(Caching, SettingsOfAFirstVersionCacheAreNotRead)
{
    supported();
    // With version "1" the settings page is skipped, so the settings reply below is never read.
    tree.set(tree.controller, "ATTR_NAME_SSD_CACHING_VERSION", "1");
    controller.answer(CACHE_PAGES, STATISTICS | 3, statistics(1, 0, 0));
    controller.answer(CACHE_PAGES, SETTINGS | 3, settings(1, 0));
    publish(cachePair(1, 5));
    EXPECT_EQ("(absent)", value("ATTR_NAME_CACHE_WRITE_POLICY_STATUS"));
}

// The controller's own cache serves a logical drive unless it is off, or off for that drive;
// beyond 32 logical drives the disabled map lies at the offset its field gives.
TEST(ArrayAccelerator, TheCacheDisabledMap)
{
    // 0x08 is bit 3 and turns drive 3's cache off. 0x10 is bit 4 and belongs to another drive.
    const std::pair<Reply, const char*> rows[] = {
        {cacheStatus(), "ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED"},
        {cacheStatus(1), "ATTR_VALUE_ARRAY_ACCELERATOR_DISABLED"},
        {cacheStatus(0, 0x08), "ATTR_VALUE_ARRAY_ACCELERATOR_DISABLED"},
        {cacheStatus(0, 0x10), "ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED"},
    };
    for (const auto& row : rows) {
        // A fresh controller and tree for each row, with the controller declared first.
        ScriptedController controller;
        controller.byTarget(CACHE_PAGES);
        Tree tree;
        const DevicePtr drive = tree.logicalDrive(tree.array({3}, {0}), 3);
        controller.answer(CACHE_PAGES, 0, row.first);
        // An empty configuration still leads to the cache status read.
        ReadLogicalDriveInfo::publishCaching(as<Schema::LogicalDrive>(drive), Common::copy_ptr<_LOGICAL_DRIVE_CONFIG>());
        EXPECT_EQ(row.second, text(drive, "ATTR_NAME_ARRAY_ACCELERATOR"));
    }
    // 64 logical drives: logical drive 40 is bit 0 of byte 5 of the map at the given offset; an
    // offset past the reply turns nobody's cache off.
    for (const std::uint16_t offset : {512, 600, 0xFFF0}) {
        ScriptedController controller;
        controller.byTarget(CACHE_PAGES);
        Tree tree(64, 128);
        const DevicePtr drive = tree.logicalDrive(tree.array({40}, {0}), 40);
        Reply reply(600);
        // The map offset is written at 9 and the length 600 at 16. Offset 512 reaches the byte
        // written at 517. At 600 the map would start at the reply's end, and at 0xFFF0 it lies
        // beyond it.
        reply.le(9, offset, 2).le(16, 600, 4).byte(512 + 5, 0x01);
        controller.answer(CACHE_PAGES, 0, reply);
        ReadLogicalDriveInfo::publishCaching(as<Schema::LogicalDrive>(drive), Common::copy_ptr<_LOGICAL_DRIVE_CONFIG>());
        EXPECT_EQ(offset == 512 ? "ATTR_VALUE_ARRAY_ACCELERATOR_DISABLED" : "ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED",
                  text(drive, "ATTR_NAME_ARRAY_ACCELERATOR"))
            << offset;
    }
}

namespace {

// Offsets into a surface status record of 8192 bytes. The pass time, pass count and reassigned
// arrays hold four bytes per logical drive.
const std::size_t SURFACE_SIZE = 8192, PASS_TIME = 270, PASS_COUNT = 398, REASSIGNED = 590, BIG_STATUS = 1230,
                  CURRENT_VOLUME = 1390, CURRENT_PERCENT = 1392, STATUS_OFFSET = 1394, PASS_TIME_OFFSET = 1398,
                  PASS_COUNT_OFFSET = 1402, REASSIGNED_OFFSET = 1410, FIXED_LENGTH = 1430, PERCENT_OFFSET = 1442;

// A surface status whose extended status array starts at 4096 and percentages at 4200, for
// logical drive 3 with the given flags word.
Reply surface(std::uint16_t flags, std::uint32_t fixedLength = 1446)
{
    Reply r(SURFACE_SIZE);
    // Drive 3's two-byte flags lie at 4096 + 2 × 3 = 4102, and its percentage byte at 4200 + 3.
    r.le(STATUS_OFFSET, 4096, 4).le(4096 + 2 * 3, flags, 2).le(FIXED_LENGTH, fixedLength, 4);
    r.le(PERCENT_OFFSET, 4200, 4).byte(4200 + 3, 61).le(CURRENT_VOLUME, 3, 2).byte(CURRENT_PERCENT, 17);
    // Drive 3's counters lie at base + 4 × 3: pass time at 282, pass count at 410, blocks
    // reassigned at 602.
    r.le(PASS_TIME + 4 * 3, 3600, 4).le(PASS_COUNT + 4 * 3, 12, 4).le(REASSIGNED + 4 * 3, 2, 4);
    return r;
}

struct Surface : testing::Test {
    // RAID 5 gives the drive parity, so parity and surface attributes are published.
    Surface() : drive(tree.logicalDrive(tree.array({3}, {0}), 3)) { tree.set(drive, "ATTR_NAME_RAID", "ATTR_VALUE_RAID_5"); }

    void publish(const Reply& reply)
    {
        Common::copy_ptr<_SURFACE_STATUS> held(static_cast<unsigned>(reply.bytes.size()));
        std::memcpy(held.get(), reply.bytes.data(), reply.bytes.size());
        ReadLogicalDriveInfo::publishParityAndSurfaceStatus(as<Schema::LogicalDrive>(drive), held);
    }

    Tree tree;
    DevicePtr drive;
};

} // namespace

TEST_F(Surface, ParityInitialisationAndUncorrectedErrorsFromTheFlags)
{
    const struct {
        std::uint16_t flags;
        const char* parity;
        const char* error;
        const char* percent;
    } rows[] = {
        {0x05, "ATTR_VALUE_PARITY_INITIALIZATION_STATUS_COMPLETED", "(absent)", "(absent)"},
        {0x00, "ATTR_VALUE_PARITY_INITIALIZATION_STATUS_IN_PROGRESS", "(absent)", "61"},
        {0x80, "ATTR_VALUE_PARITY_INITIALIZATION_STATUS_IN_PROGRESS", "(absent)", "(absent)"},
        {0x85, "ATTR_VALUE_PARITY_INITIALIZATION_STATUS_COMPLETED", "(absent)", "(absent)"},
        {0x04, "ATTR_VALUE_PARITY_INITIALIZATION_STATUS_NOT_STARTED", "(absent)", "(absent)"},
        {0x06, "ATTR_VALUE_PARITY_INITIALIZATION_STATUS_FAILED", "(absent)", "(absent)"},
        {0x01, "ATTR_VALUE_PARITY_INITIALIZATION_STATUS_COMPLETED", "(absent)", "(absent)"},
        {0x35, "ATTR_VALUE_PARITY_INITIALIZATION_STATUS_COMPLETED", "ATTR_VALUE_SURFACE_ANALYSIS_UNCORRECTED_ERROR_BOTH_PASSES", "(absent)"},
        {0x125, "ATTR_VALUE_PARITY_INITIALIZATION_STATUS_COMPLETED", "ATTR_VALUE_SURFACE_ANALYSIS_UNCORRECTED_ERROR_CURRENT_PASS", "(absent)"},
        {0x123, "ATTR_VALUE_PARITY_INITIALIZATION_STATUS_FAILED", "ATTR_VALUE_SURFACE_ANALYSIS_UNCORRECTED_ERROR_CURRENT_PASS", "(absent)"},
        {0x15, "ATTR_VALUE_PARITY_INITIALIZATION_STATUS_COMPLETED", "ATTR_VALUE_SURFACE_ANALYSIS_UNCORRECTED_ERROR_PREVIOUS_PASS", "(absent)"},
    };
    for (const auto& row : rows) {
        // Removed before each row so that a percentage left by an earlier row cannot satisfy a
        // later "(absent)".
        drive->RemoveAttribute("ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE");
        publish(surface(row.flags));
        EXPECT_EQ(row.parity, text(drive, "ATTR_NAME_PARITY_INITIALIZATION_STATUS")) << std::hex << row.flags;
        EXPECT_EQ(row.error, text(drive, "ATTR_NAME_SURFACE_ANALYSIS_UNCORRECTED_ERROR")) << std::hex << row.flags;
        EXPECT_EQ(row.percent, text(drive, "ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE")) << std::hex << row.flags;
        EXPECT_EQ("3600", text(drive, "ATTR_NAME_SURFACE_ANALYSIS_PASS_TIME"));
        EXPECT_EQ("12", text(drive, "ATTR_NAME_SURFACE_ANALYSIS_PASS_COUNT"));
        EXPECT_EQ("2", text(drive, "ATTR_NAME_SURFACE_ANALYSIS_BLOCKS_REASSIGNED"));
    }
}

TEST_F(Surface, TheInitialisationPercentageOfAShorterRecord)
{
    // A fixed length of 1430 ends before PERCENT_OFFSET at 1442, so the per-drive percentage array
    // is not used. Only the current volume's percentage can apply.
    publish(surface(0x00, 1430));
    EXPECT_EQ("17", text(drive, "ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE")) << "the current volume's";
    drive->RemoveAttribute("ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE");
    publish(surface(0x00, 1430).le(CURRENT_VOLUME, 4, 2));
    EXPECT_EQ("(absent)", text(drive, "ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE")) << "another volume's";
}

// Mirrors, stripes and failed logical drives have no parity to speak of; a status array without
// an offset is read in its short form; offsets past the reply leave their values out.
TEST_F(Surface, WhatIsReadAndWhatIsLeftOut)
{
    // RAID 10 gets no parity status and no surface counters at all.
    tree.set(drive, "ATTR_NAME_RAID", "ATTR_VALUE_RAID_10");
    publish(surface(0x05));
    EXPECT_EQ("(absent)", text(drive, "ATTR_NAME_PARITY_INITIALIZATION_STATUS"));
    EXPECT_EQ("(absent)", text(drive, "ATTR_NAME_SURFACE_ANALYSIS_PASS_TIME"));
    // A failed RAID 6 drive gets no parity status.
    tree.set(drive, "ATTR_NAME_RAID", "ATTR_VALUE_RAID_6");
    tree.set(drive, "ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED");
    publish(surface(0x05));
    EXPECT_EQ("(absent)", text(drive, "ATTR_NAME_PARITY_INITIALIZATION_STATUS"));

    tree.set(drive, "ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK");
    // With a zero status offset the short form is read, one byte per drive at BIG_STATUS + 3.
    publish(surface(0x05).le(STATUS_OFFSET, 0, 4).byte(BIG_STATUS + 3, 0x04));
    EXPECT_EQ("ATTR_VALUE_PARITY_INITIALIZATION_STATUS_NOT_STARTED", text(drive, "ATTR_NAME_PARITY_INITIALIZATION_STATUS"));

    // Offsets past the record drop the status and percentage, but the fixed-place pass time is
    // still read.
    publish(surface(0x00).le(STATUS_OFFSET, 0xFFFFFFF0u, 4).le(PERCENT_OFFSET, 0xFFFFFFFFu, 4));
    EXPECT_EQ("(absent)", text(drive, "ATTR_NAME_PARITY_INITIALIZATION_STATUS"));
    EXPECT_EQ("3600", text(drive, "ATTR_NAME_SURFACE_ANALYSIS_PASS_TIME"));
}

// Beyond 32 logical drives the counters are the extended arrays'.
TEST(SurfaceWide, CountersFromTheExtendedArrays)
{
    Tree tree(64, 128);
    const DevicePtr drive = tree.logicalDrive(tree.array({40}, {0}), 40);
    tree.set(drive, "ATTR_NAME_RAID", "ATTR_VALUE_RAID_5");
    Reply r(SURFACE_SIZE);
    // Drive 40's pass time is at 5000 + 4 × 40 = 5160.
    r.le(PASS_TIME_OFFSET, 5000, 4).le(5000 + 4 * 40, 77, 4);
    // The pass count offset lies far past the record. The reassigned entry would start at 8184 +
    // 160 = 8344, past 8192, so both are left out.
    r.le(PASS_COUNT_OFFSET, 0xFFFFFFFFu, 4).le(REASSIGNED_OFFSET, SURFACE_SIZE - 8, 4);
    Common::copy_ptr<_SURFACE_STATUS> held(static_cast<unsigned>(r.bytes.size()));
    std::memcpy(held.get(), r.bytes.data(), r.bytes.size());
    ReadLogicalDriveInfo::publishParityAndSurfaceStatus(as<Schema::LogicalDrive>(drive), held);
    EXPECT_EQ("77", text(drive, "ATTR_NAME_SURFACE_ANALYSIS_PASS_TIME"));
    EXPECT_EQ("(absent)", text(drive, "ATTR_NAME_SURFACE_ANALYSIS_PASS_COUNT"));
    EXPECT_EQ("(absent)", text(drive, "ATTR_NAME_SURFACE_ANALYSIS_BLOCKS_REASSIGNED"));
}
