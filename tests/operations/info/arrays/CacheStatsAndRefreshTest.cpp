/*
 * Tests two operations, ReadSSDCacheStats and WriteRefreshLogicalDrives, against a
 * ScriptedController that stands in for the controller. Each fixture declares the controller
 * before the tree, so the scripted controller exists before any operation sends to it. The tests
 * check both halves of each operation: the filter's availability verdict with its reason, and the
 * visit's result attributes. For the visits they also check the exact sequence of logged sends,
 * which of them bypassed the reply cache, and the bytes that were written.
 */
#include "ArraysTestSupport.h"

#include "core/DeviceAssociation.h"
#include "operations/info/ReadSSDCacheStats.h"
#include "operations/info/WriteRefreshLogicalDrives.h"

#include <gtest/gtest.h>

// The two operations a caller performs by name: the SSD cache statistics of a cache pair, and
// the refresh that writes an array's logical-drive configurations back.

using namespace ArraysTest;

namespace {

// Opcodes in the "<opcode>:<key>" log form: SENSE_CONFIG sends appear as "50:<n>".
const std::uint8_t SENSE_STATUS = 0x12, SENSE_CONFIG = 0x50, SET_CONFIG = 0x51, BYPASS = 0x52, CHANGE_CONFIG = 0x54,
                   CACHE_PAGES = 0xC1;

// A statistics page whose first two bytes hold the valid length the caller chooses. The tests use
// 98 and 99 to reach the two ways of reading the totals.
Reply cacheStatistics(std::uint16_t validLength)
{
    Reply r(512);
    r.le(0, validLength, 2);
    // Eight 64-bit counters at offsets 8 to 71. The read and write rates worked out below read
    // them as read hits, three read misses, write hits and three write misses.
    const std::uint64_t counters[] = {3, 10, 20, 30, 1, 4, 5, 6};
    for (unsigned i = 0; i < 8; ++i)
        r.le(8 + 8 * i, counters[i], 8);
    // Four more 64-bit counters at 76, 84, 92 and 100. They are used only when the valid length is
    // 99.
    r.le(76, 100, 8).le(84, 200, 8).le(92, 7, 8).le(100, 8, 8);
    return r;
}

// Keying the cache page by target makes the default cache-unit read land on 0x10001 (65537): 1 <<
// 16 combined with logical drive 1.
struct CacheStats : testing::Test {
    CacheStats() : drive(tree.logicalDrive(tree.array({1}, {0}), 1))
    {
        controller.byTarget(CACHE_PAGES);
        tree.set(tree.controller, "ATTR_NAME_SSD_CACHING_SUPPORTED", "ATTR_VALUE_SSD_CACHING_SUPPORTED_TRUE");
        tree.set(tree.controller, "ATTR_NAME_SSD_CACHING_ENABLED", "ATTR_VALUE_SSD_CACHING_ENABLED_TRUE");
        tree.set(drive, "ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN");
    }

    Core::OperationReturn read() { return Operations::ReadSSDCacheStats().visit(as<Schema::LogicalDrive>(drive)); }
    std::string reason()
    {
        // Only the filter runs here, so no command is sent to find a reason.
        const Core::FilterReturn verdict = Operations::ReadSSDCacheStats().pFilterImpl()->apply(drive);
        return verdict.available ? "available" : verdict.GetAttributeString("ATTR_NAME_UNAVAILABLE_REASON");
    }

    ScriptedController controller;
    Tree tree;
    DevicePtr drive;
};

} // namespace

TEST_F(CacheStats, OfferedOnCachePairsOfControllersWithCachingOn)
{
    EXPECT_EQ("available", reason());
    tree.set(drive, "ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_NONE");
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE", reason());
    // Each step keeps the failures before it, so the reasons show the order the filter checks
    // them: support first, then whether caching is enabled, then the drive's association.
    tree.set(tree.controller, "ATTR_NAME_SSD_CACHING_ENABLED", "ATTR_VALUE_SSD_CACHING_ENABLED_FALSE");
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_FEATURE_NOT_LICENSED", reason());
    tree.controller->RemoveAttribute("ATTR_NAME_SSD_CACHING_SUPPORTED");
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_FEATURE_NOT_SUPPORTED", reason());
    // A logical drive with no controller above it is nothing to read.
    const DevicePtr loose = SchemaTest::make(new Schema::LogicalDrive(2, "ld"));
    EXPECT_FALSE(Operations::ReadSSDCacheStats().pFilterImpl()->apply(loose).available);
}

// A primary volume reads its cache volume's statistics, past the reply cache: the page and the
// cache volume's number in the target.
TEST_F(CacheStats, APrimaryVolumeAsksForItsCacheVolume)
{
    tree.set(drive, "ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN");
    // 65539 is 0x10003, the key the reply below is set at, and the send log shows it used as the
    // target unchanged.
    tree.set(drive, "ATTR_NAME_CACHE_LUN", "65539");
    controller.answer(CACHE_PAGES, 0x10003, cacheStatistics(98));
    const Core::OperationReturn result = read();
    EXPECT_EQ((std::vector<std::string>{"C1:65539"}), controller.sends);
    // The only send went past the reply cache.
    EXPECT_EQ(std::vector<bool>{true}, controller.bypassed);
    EXPECT_EQ("3", text(result, "ATTR_NAME_READ_CACHE_HITS"));
}

TEST_F(CacheStats, TotalsAndHitRatesByTheReplysLayout)
{
    controller.answer(CACHE_PAGES, 0x10001, cacheStatistics(98));
    Core::OperationReturn result = read();
    // With valid length 98 the read miss total is summed: 10 + 20 + 30 = 60, and for writes 4 + 5
    // + 6 = 15.
    EXPECT_EQ("60", text(result, "ATTR_NAME_READ_CACHE_MISSES_TOTAL")) << "the sum of the three";
    EXPECT_EQ("15", text(result, "ATTR_NAME_WRITE_CACHE_MISSES_TOTAL"));
    EXPECT_EQ("(absent)", text(result, "ATTR_NAME_READ_CACHE_MISSES_LOCKED"));
    // Hits over hits plus misses, as a percentage: 3 / (3 + 60) × 100 = 4.761905, and for writes 1
    // / (1 + 15) × 100 = 6.25.
    EXPECT_EQ("4.761905", text(result, "ATTR_NAME_READ_CACHE_HIT_RATE"));
    EXPECT_EQ("6.250000", text(result, "ATTR_NAME_WRITE_CACHE_HIT_RATE"));

    // With valid length 99 the totals and locked counts come from offsets 76 to 100 instead of
    // being summed.
    controller.answer(CACHE_PAGES, 0x10001, cacheStatistics(99));
    result = read();
    EXPECT_EQ("100", text(result, "ATTR_NAME_READ_CACHE_MISSES_TOTAL")) << "the controller's own";
    EXPECT_EQ("200", text(result, "ATTR_NAME_WRITE_CACHE_MISSES_TOTAL"));
    EXPECT_EQ("7", text(result, "ATTR_NAME_READ_CACHE_MISSES_LOCKED"));
    EXPECT_EQ("8", text(result, "ATTR_NAME_WRITE_CACHE_MISSES_LOCKED"));
    EXPECT_EQ("(absent)", text(drive, "ATTR_NAME_READ_CACHE_HITS")) << "nothing is published on the drive";

    // An all-zero page gives zero counters but no rates, so a zero total never becomes a divisor.
    controller.answer(CACHE_PAGES, 0x10001, Reply(512));
    result = read();
    EXPECT_EQ("0", text(result, "ATTR_NAME_READ_CACHE_HITS"));
    EXPECT_EQ("(absent)", text(result, "ATTR_NAME_READ_CACHE_HIT_RATE"));
    EXPECT_EQ("(absent)", text(result, "ATTR_NAME_WRITE_CACHE_HIT_RATE"));

    // A refused page still gives a successful result, with no counters and no command status in
    // it.
    controller.refuse(CACHE_PAGES, 0x10001);
    result = read();
    EXPECT_TRUE(result.IsSuccess());
    EXPECT_EQ("(absent)", text(result, "ATTR_NAME_READ_CACHE_HITS"));
    EXPECT_EQ("(absent)", text(result, "ATTR_NAME_SCSI_COMMAND_STATUS"));
}

namespace {

struct Refresh : testing::Test {
    // Array 0 holds logical drives 0 and 1 on data drives 0 and 1. Its failed-drive status and the
    // nonzero transformation cache size are what make the filter offer the refresh.
    Refresh() : array(tree.array({0, 1}, {0, 1}))
    {
        tree.logicalDrive(array, 0);
        tree.logicalDrive(array, 1);
        tree.set(array, "ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_HAS_FAILED_PHYSICAL_DRIVE");
        tree.set(tree.controller, "ATTR_NAME_TRANSFORMATION_CACHE_SIZE", "1024");
        // Distinct signatures let the test tell each written configuration apart.
        controller.answer(SENSE_CONFIG, 0, configuration({0, 1}).le(Config::SIGNATURE, 0xA0, 4));
        controller.answer(SENSE_CONFIG, 1, configuration({0, 1}).le(Config::SIGNATURE, 0xA1, 4));
        // Logical drive 0 reports status 0 and drive 1 reports status 1, which sends them down the
        // two different write paths.
        controller.answer(SENSE_STATUS, 0, status(0));
        controller.answer(SENSE_STATUS, 1, status(1));
    }

    std::string reason()
    {
        const Core::FilterReturn verdict = Operations::WriteRefreshLogicalDrives().pFilterImpl()->apply(array);
        return verdict.available ? "available" : verdict.GetAttributeString("ATTR_NAME_UNAVAILABLE_REASON");
    }
    Core::OperationReturn refresh() { return Operations::WriteRefreshLogicalDrives().visit(as<Schema::Array>(array)); }

    ScriptedController controller;
    Tree tree;
    DevicePtr array;
};

} // namespace

// Drive 0 is changed and its volume state bypassed, failed drive 1 is set again; each write
// carries the bytes its read returned, and the reads go past the reply cache.
TEST_F(Refresh, EachLogicalDriveGetsItsOwnConfigurationBack)
{
    EXPECT_EQ("available", reason());
    const Core::OperationReturn result = refresh();
    EXPECT_TRUE(result.IsSuccess());
    EXPECT_EQ((std::vector<std::string>{"50:0", "12:0", "54:0", "52:0", "50:1", "12:1", "51:1"}), controller.sends);
    // Reads bypass the reply cache and writes do not.
    EXPECT_EQ((std::vector<bool>{true, true, false, false, true, true, false}), controller.bypassed);
    // Three writes are logged but only two carried data, and each is the configuration read for
    // its own drive.
    ASSERT_EQ(2u, controller.written.size());
    EXPECT_EQ(configuration({0, 1}).le(Config::SIGNATURE, 0xA0, 4).bytes, controller.written[0]);
    EXPECT_EQ(configuration({0, 1}).le(Config::SIGNATURE, 0xA1, 4).bytes, controller.written[1]);
}

TEST_F(Refresh, TheFirstFailureEndsTheRun)
{
    controller.refuse(CHANGE_CONFIG, 0);
    const Core::OperationReturn result = refresh();
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", text(result, "ATTR_NAME_STATUS"));
    EXPECT_EQ("4", text(result, "ATTR_NAME_SCSI_COMMAND_STATUS"));
    // Nothing is sent for logical drive 1 once drive 0's change is refused.
    EXPECT_EQ((std::vector<std::string>{"50:0", "12:0", "54:0"}), controller.sends);
}

TEST_F(Refresh, LogicalDriveNumbersAboveAByte)
{
    // A second tree whose controller allows 512 logical drives. Sends still go to the fixture's
    // one scripted controller, keyed by the full number 300.
    Tree wide(512, 128);
    const DevicePtr big = wide.array({300}, {0});
    wide.logicalDrive(big, 300);
    controller.answer(SENSE_CONFIG, 300, configuration({0}));
    controller.answer(SENSE_STATUS, 300, status(1));
    EXPECT_TRUE(Operations::WriteRefreshLogicalDrives().visit(as<Schema::Array>(big)).IsSuccess());
    // Beyond 32 logical drives each read first asks for its length.
    EXPECT_EQ((std::vector<std::string>{"50:300", "50:300", "12:300", "12:300", "51:300"}), controller.sends);
}

TEST_F(Refresh, OfferedOnlyWhereAFailedDriveCameBackAndTheControllerCanTransform)
{
    EXPECT_EQ("available", reason());
    // Only the exact text "0" counts as no transformation cache.
    tree.set(tree.controller, "ATTR_NAME_TRANSFORMATION_CACHE_SIZE", "00");
    EXPECT_EQ("available", reason()) << "two zeros are not the text 0";

    // The failed physical drive is found through the array's data-drive association.
    Common::shared_ptr<Core::DeviceAssociation> data(new Core::DeviceAssociation("ASSOCIATION_DATA_DRIVE"));
    const DevicePtr failed = tree.physicalDrive(1);
    tree.set(failed, "ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED");
    data->AddDevice(tree.physicalDrive(0));
    data->AddDevice(failed);
    array->AddAssociation(data);
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_HAS_FAILED_DATA_DRIVE", reason());
    tree.set(failed, "ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK");

    // With the failed drive back to OK, the zero cache size becomes the reason.
    tree.set(tree.controller, "ATTR_NAME_TRANSFORMATION_CACHE_SIZE", "0");
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_TRANSFORMATION_SIZE_ZERO", reason());
    const Core::FilterReturn verdict = Operations::WriteRefreshLogicalDrives().pFilterImpl()->apply(array);
    EXPECT_EQ("There is no cache memory - ATTR_NAME_TRANSFORMATION_CACHE_SIZE = 0 or doesn't exist",
              verdict.GetAttributeString("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"));
    EXPECT_EQ("Repair or add a cache board", verdict.GetAttributeString("ATTR_NAME_FIX_ADVICE"));
    // A missing attribute gives the same reason as "0".
    tree.controller->RemoveAttribute("ATTR_NAME_TRANSFORMATION_CACHE_SIZE");
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_TRANSFORMATION_SIZE_ZERO", reason());

    // The cache attribute is still removed here, so an array whose status is OK is reported ahead
    // of the zero cache size.
    tree.set(array, "ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK");
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_OK", reason());
    // An array with no logical drives is not applicable, even though it has a failed drive and no
    // cache size.
    const DevicePtr empty = tree.array({}, {3}, 1);
    tree.set(empty, "ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_HAS_FAILED_PHYSICAL_DRIVE");
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE",
              Operations::WriteRefreshLogicalDrives().pFilterImpl()->apply(empty).GetAttributeString("ATTR_NAME_UNAVAILABLE_REASON"));
    // An array with no controller above it.
    const DevicePtr loose = SchemaTest::make(SchemaTest::newArray(0, SchemaTest::drives({0}), SchemaTest::logicalDrives({0})));
    EXPECT_FALSE(Operations::WriteRefreshLogicalDrives().pFilterImpl()->apply(loose).available);
}
