/*
 * Tests the controller cache builders. publishCacheConfigStatus turns a cache status reply, an
 * identify reply and a subsystem reply into cache, battery, size and transformation-cache
 * attributes, and publishCacheRatio derives the default and current read/write ratios. Replies
 * start zeroed, apart from the stored identify reply, and are patched at given offsets and widths,
 * so each case states only the bytes that matter. CacheRun carries the patches and preset
 * attributes, runs the builder on a fresh controller and keeps the resulting texts; indexing it
 * gives ABSENT for any attribute that was not published.
 */
#include "ControllerInfoSupport.h"

#include "identity/ControllerCatalogue.h"
#include "operations/info/ControllerBuilders.h"

// The cache and battery builder with the cache sizes and the cache ratio, from hand-written
// cache status, identify and subsystem replies.

using namespace ControllerInfoTest;

namespace {

// Members of the cache status reply.
const std::size_t READ_SIZE = 4, WRITE_SIZE = 6, CONFIGURATION_FLAGS = 15, CACHE_FLAGS = 32, DISABLE_CODE = 36,
                  TOTAL = 38, BATTERIES = 40, BATTERY_STATUS = 42, FAILED = 208, BOARD = 210, SHIFT = 217,
                  NON_BACKED = 218, PERCENT_READ = 224, PERCENT_WRITE = 225, DEFAULT_READ = 226,
                  DEFAULT_WRITE = 227, SUPPORT = 230, LUMTRA_STATUS = 248;

struct CacheRun {
    std::vector<Patch> cache;
    std::vector<Patch> identify;
    std::vector<Patch> subsystem;
    Texts before;
    std::string name = "ATTR_VALUE_CONTROLLER_NAME_KESTRIN_2";
    std::uint32_t expansionValue = 0;
    bool expansionFlag = false;
    Texts texts;

    // A new controller is made on each call, so a copied CacheRun can run again with changed
    // fields and no state from the earlier run. The before attributes are set first, so a test can
    // see whether the builder keeps or removes them.
    CacheRun& run()
    {
        TestController controller(name);
        for (const auto& attribute : before)
            controller.set(attribute.first, attribute.second);
        controller->SetExpansionAbilityValue(expansionValue);
        controller->SetExpansionAbilityFlag(expansionFlag);
        // The identify reply starts from a stored reply rather than zeros, with the patches
        // applied on top.
        Operations::publishCacheConfigStatus(*controller, zeros<_CACHE_CONFIG_STATUS>(cache),
                                             reply<_IDENTIFY_CONTROLLER>("identify-controller", "newer-firmware", identify),
                                             zeros<_SUBSYSTEM_PARAMETERS>(subsystem));
        texts = textsOf(*controller);
        return *this;
    }
    std::string operator[](const std::string& name) const
    {
        const auto found = texts.find(name);
        return found == texts.end() ? ABSENT : found->second;
    }
};

} // namespace

TEST(ControllerCacheTest, StatusStateAndControllerState)
{
    // Disable code 17 with flags 0x3 still reports OK with the cache disabled. Flag 0x4 makes the
    // cache permanently disabled and marks the controller NOT_OK. Under flags 0x2, codes 40 and 9
    // both read as run-KRU and 33 as a cable error. The failsafe-speed row patches the identify
    // reply at offset 268, and that state takes the place of the incompatible-module state.
    const struct {
        const char* what;
        std::vector<Patch> cache;
        std::vector<Patch> identify;
        std::map<std::string, std::string> expected;
    } cases[] = {
        {"board, configured", {{BOARD, 1, 1}, {CACHE_FLAGS, 0x1, 4}}, {},
         {{"ATTR_NAME_CACHE_STATUS", "ATTR_VALUE_CACHE_STATUS_OK"}, {"ATTR_NAME_CACHE_DISABLED", "ATTR_VALUE_CACHE_DISABLED_FALSE"},
          {"ATTR_NAME_CACHE_STATE", ABSENT}, {"ATTR_NAME_STATUS", ABSENT}}},
        {"configured and disabled", {{BOARD, 1, 1}, {CACHE_FLAGS, 0x3, 4}, {DISABLE_CODE, 17, 2}}, {},
         {{"ATTR_NAME_CACHE_STATUS", "ATTR_VALUE_CACHE_STATUS_OK"}, {"ATTR_NAME_CACHE_DISABLED", "ATTR_VALUE_CACHE_DISABLED_TRUE"},
          {"ATTR_NAME_CACHE_STATE", ABSENT}}},
        {"read error", {{BOARD, 1, 1}, {CACHE_FLAGS, 0x4, 4}, {DISABLE_CODE, 17, 2}}, {},
         {{"ATTR_NAME_CACHE_STATUS", "ATTR_VALUE_CACHE_STATUS_PERMANENTLY_DISABLED"},
          {"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_READ_ERROR"},
          {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"},
          {"ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM"}}},
        {"code 40", {{BOARD, 1, 1}, {CACHE_FLAGS, 0x2, 4}, {DISABLE_CODE, 40, 2}}, {},
         {{"ATTR_NAME_CACHE_STATUS", "ATTR_VALUE_CACHE_STATUS_TEMPORARILY_DISABLED"},
          {"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_RUN_KRU"}, {"ATTR_NAME_STATUS", ABSENT}}},
        {"code 9", {{BOARD, 1, 1}, {CACHE_FLAGS, 0x2, 4}, {DISABLE_CODE, 9, 2}}, {},
         {{"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_RUN_KRU"}}},
        {"code 33", {{BOARD, 1, 1}, {CACHE_FLAGS, 0x2, 4}, {DISABLE_CODE, 33, 2}}, {},
         {{"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_CABLE_ERROR"}}},
        {"not configured", {{BOARD, 1, 1}}, {},
         {{"ATTR_NAME_CACHE_STATUS", "ATTR_VALUE_CACHE_STATUS_NOT_CONFIGURED"}, {"ATTR_NAME_CACHE_STATE", ABSENT}}},
        {"valid data, then an incompatible module", {{BOARD, 1, 1}, {CACHE_FLAGS, 0x1 | (1u << 3) | (1u << 19), 4}}, {},
         {{"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_INCOMPATIBLE_CACHE_MODULE"},
          {"ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_INCOMPATIBLE_CACHE_MODULE_ATTACHED"}}},
        {"and a module at failsafe speed", {{BOARD, 1, 1}, {CACHE_FLAGS, 0x1 | (1u << 3) | (1u << 19), 4}},
         {{268, 1u << 27, 4}},
         {{"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DEGRADED_MODULE_RUNNING_AT_FAILSAFE_SPEED"}}},
        {"an error bit without a board", {{CACHE_FLAGS, 1u << 21, 4}}, {},
         {{"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_ERROR_DETECTED_RUN_KRU"}, {"ATTR_NAME_CACHE_STATUS", ABSENT},
          {"ATTR_NAME_CACHE_BOARD_PRESENT", "ATTR_VALUE_CACHE_BOARD_PRESENT_FALSE"}}},
        {"bit 12 is not read", {{BOARD, 1, 1}, {CACHE_FLAGS, 0x1 | (1u << 12), 4}}, {}, {{"ATTR_NAME_CACHE_STATE", ABSENT}}},
        {"flash detached, Lumtra not supported", {{BOARD, 1, 1}, {CACHE_FLAGS, 0x1 | (1u << 16) | (1u << 17), 4}}, {},
         {{"ATTR_NAME_FLASH_MEMORY_DETACHED", "ATTR_VALUE_FLASH_MEMORY_DETACHED_TRUE"},
          {"ATTR_NAME_LUMTRA_SUPPORTED", "ATTR_VALUE_LUMTRA_SUPPORTED_FALSE"}, {"ATTR_NAME_LUMTRA_INSTALLED", ABSENT}}},
        {"Lumtra installed", {{BOARD, 1, 1}, {CACHE_FLAGS, 0x1 | (1u << 16), 4}}, {{184, (1u << 20) | (1u << 31), 4}},
         {{"ATTR_NAME_LUMTRA_INSTALLED", "ATTR_VALUE_LUMTRA_INSTALLED_TRUE"}}},
        {"waiting for room", {{BOARD, 1, 1}, {CACHE_FLAGS, 1, 4}, {SUPPORT, 0x24, 1}, {CONFIGURATION_FLAGS, 0x06, 1}}, {},
         {{"ATTR_NAME_WAIT_FOR_CACHE_ROOM", "ATTR_VALUE_WAIT_FOR_CACHE_ROOM_TRUE"},
          {"ATTR_NAME_FIRMWARE_ALLOWS_RECOVER_CACHE_MODULE", "ATTR_VALUE_FIRMWARE_ALLOWS_RECOVER_CACHE_MODULE_TRUE"},
          {"ATTR_NAME_NO_BATTERY_WRITE_CACHE", "ATTR_VALUE_NO_BATTERY_WRITE_CACHE_ENABLED"}}},
    };
    // Only the keys listed in a case are checked; ABSENT there means the builder must not set that
    // attribute.
    for (const auto& c : cases) {
        CacheRun run;
        run.cache = c.cache;
        run.identify = c.identify;
        run.run();
        for (const auto& row : c.expected)
            EXPECT_EQ(row.second, run[row.first]) << c.what << ": " << row.first;
    }
}

// A flash-backed module holding data for configured logical drives: disable code 0 then sets
// no state of its own and the state ends as the dirty cache.
TEST(ControllerCacheTest, DirtyCacheOutranksTheWrongBoard)
{
    CacheRun run;
    run.cache = {{BOARD, 1, 1}, {CACHE_FLAGS, 0x2, 4}, {LUMTRA_STATUS + 2, 1, 1}, {221, 7, 1}};
    run.identify = {{118 + 3, 0x06, 1}};
    // With two logical drives the dirty-cache state wins; the byte at 221 is reported as auto
    // revision 7.
    run.before = {{"ATTR_NAME_LOGICAL_DRIVE_COUNT", "2"}};
    run.run();
    EXPECT_EQ("ATTR_VALUE_CACHE_STATE_DISABLED_DIRTY_PRASK_CACHE", run["ATTR_NAME_CACHE_STATE"]);
    EXPECT_EQ(ABSENT, run["ATTR_NAME_CONTROLLER_STATE"]);
    EXPECT_EQ("7", run["ATTR_NAME_CACHE_AUTO_REVISION"]);

    // The copy keeps its patches and changes only the drive count, to text that is not a number;
    // the wrong-board state and a controller cache problem then appear instead.
    CacheRun noDrives = run;
    noDrives.before = {{"ATTR_NAME_LOGICAL_DRIVE_COUNT", "zero"}};
    noDrives.run();
    EXPECT_EQ("ATTR_VALUE_CACHE_STATE_DISABLED_WRONG_BOARD", noDrives["ATTR_NAME_CACHE_STATE"]);
    EXPECT_EQ("ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM", noDrives["ATTR_NAME_CONTROLLER_STATE"]);
}

TEST(ControllerCacheTest, Batteries)
{
    // Each case adds the board, so only the battery fields differ. Failed bits become a list of
    // bit positions: 0x2 gives "1" and 0x8001 gives "0 15". With zero batteries neither the status
    // nor the list is set, even with failed bits.
    const struct {
        std::vector<Patch> cache;
        std::string status;
        std::string failed;
    } cases[] = {
        {{{BATTERIES, 2, 2}, {BATTERY_STATUS, 0x1, 2}}, "ATTR_VALUE_BATTERY_STATUS_NOT_FULLY_CHARGED", ABSENT},
        {{{BATTERIES, 2, 2}, {BATTERY_STATUS, 0x3, 2}}, "ATTR_VALUE_BATTERY_STATUS_OK", ABSENT},
        {{{BATTERIES, 2, 2}, {BATTERY_STATUS, 0x3, 2}, {FAILED, 0x2, 2}}, "ATTR_VALUE_BATTERY_STATUS_FAILED", "1"},
        {{{BATTERIES, 0, 2}, {FAILED, 0x2, 2}}, ABSENT, ABSENT},
        {{{BATTERIES, 0xFFFF, 2}, {BATTERY_STATUS, 0xFFFF, 2}, {FAILED, 0x8001, 2}}, "ATTR_VALUE_BATTERY_STATUS_FAILED", "0 15"},
    };
    for (const auto& c : cases) {
        CacheRun run;
        run.cache = c.cache;
        run.cache.push_back({BOARD, 1, 1});
        run.run();
        EXPECT_EQ(c.status, run["ATTR_NAME_BATTERY_STATUS"]);
        EXPECT_EQ(c.failed, run["ATTR_NAME_BATTERY_FAILED_LIST"]);
    }
}

TEST(ControllerCacheTest, ModuleMemoryFollowsTheSubsystemLength)
{
    // The value at 704 is the subsystem length. The two-byte width at 1256 is read once the length
    // passes 1256, and the rate at 1258 once it passes 1258, so 1256 gives neither, 1257 gives the
    // width and 1259 gives both.
    for (const auto& c : {std::make_pair(1256u, std::make_pair(ABSENT, ABSENT)), std::make_pair(1257u, std::make_pair(std::string("72"), ABSENT)),
                          std::make_pair(1259u, std::make_pair(std::string("72"), std::string("1866")))}) {
        CacheRun run;
        run.cache = {{BOARD, 1, 1}};
        run.subsystem = {{704, c.first, 4}, {1256, 72, 2}, {1258, 1866, 2}};
        run.run();
        EXPECT_EQ(c.second.first, run["ATTR_NAME_CACHE_MODULE_MEMORY_DATA_WIDTH"]) << c.first;
        EXPECT_EQ(c.second.second, run["ATTR_NAME_CACHE_MODULE_MEMORY_TRANSFER_RATE"]) << c.first;
    }
}

TEST(ControllerCacheTest, WithoutABoard)
{
    CacheRun run;
    // There is no BOARD patch, yet expansion value 40000 with the flag still gives a
    // transformation cache of 80000 and powerless-transformation support.
    run.expansionValue = 40000;
    run.expansionFlag = true;
    // The preset total and battery status must be removed when no board is present.
    run.before = {{"ATTR_NAME_CACHE_SIZE_TOTAL", "1"}, {"ATTR_NAME_BATTERY_STATUS", "old"}};
    run.run();
    EXPECT_EQ("ATTR_VALUE_CACHE_BOARD_PRESENT_FALSE", run["ATTR_NAME_CACHE_BOARD_PRESENT"]);
    EXPECT_EQ(ABSENT, run["ATTR_NAME_CACHE_STATUS"]);
    EXPECT_EQ(ABSENT, run["ATTR_NAME_CACHE_SIZE_TOTAL"]);
    EXPECT_EQ(ABSENT, run["ATTR_NAME_BATTERY_STATUS"]);
    EXPECT_EQ("80000", run["ATTR_NAME_TRANSFORMATION_CACHE_SIZE"]);
    EXPECT_EQ("ATTR_VALUE_POWERLESS_TRANSFORMATION_SUPPORT_TRUE", run["ATTR_NAME_POWERLESS_TRANSFORMATION_SUPPORT"]);
}

TEST(ControllerCacheTest, Sizes)
{
    // Sizes scale with the shift byte: with 2, 1024 becomes 8192 and 256 becomes 2048. With 17,
    // 0x8001 is 32769, and 32769 × 2^18 with the bits above 32 dropped is 262144. When shares are
    // present the read size is absent; with no shift, 4096 without battery becomes 8192.
    const struct {
        const char* what;
        std::vector<Patch> cache;
        std::map<std::string, std::string> expected;
    } cases[] = {
        {"shares of 100", {{SHIFT, 2, 1}, {TOTAL, 1024, 2}, {PERCENT_READ, 25, 1}, {PERCENT_WRITE, 75, 1}},
         {{"ATTR_NAME_CACHE_SIZE_TOTAL", "8192"}, {"ATTR_NAME_CACHE_SIZE_TOTAL_BBBWC", "8192"},
          {"ATTR_NAME_CACHE_SIZE_TOTAL_NON_BBBWC", "0"}, {"ATTR_NAME_CACHE_SIZE_READ", ABSENT},
          {"ATTR_NAME_CACHE_HAS_BBWC", "ATTR_VALUE_CACHE_HAS_BBWC_TRUE"}}},
        {"no shares", {{SHIFT, 2, 1}, {TOTAL, 1024, 2}, {READ_SIZE, 256, 2}, {WRITE_SIZE, 768, 2}},
         {{"ATTR_NAME_CACHE_SIZE_READ", "2048"}, {"ATTR_NAME_CACHE_SIZE_WRITE", "6144"}}},
        {"all memory without battery", {{TOTAL, 1024, 2}, {NON_BACKED, 1024, 2}},
         {{"ATTR_NAME_CACHE_SIZE_TOTAL_BBBWC", "0"}, {"ATTR_NAME_CACHE_HAS_BBWC", "ATTR_VALUE_CACHE_HAS_BBWC_FALSE"}}},
        // More memory without battery than in all: none is battery-backed, instead of wrapping.
        {"more without battery than in all", {{TOTAL, 1024, 2}, {NON_BACKED, 4096, 2}},
         {{"ATTR_NAME_CACHE_SIZE_TOTAL_BBBWC", "0"}, {"ATTR_NAME_CACHE_SIZE_TOTAL_NON_BBBWC", "8192"},
          {"ATTR_NAME_CACHE_HAS_BBWC", "ATTR_VALUE_CACHE_HAS_BBWC_FALSE"}}},
        // Only the low five bits of the factor count, in 32 bits.
        {"shift factor 255", {{SHIFT, 255, 1}, {TOTAL, 0xFFFF, 2}},
         {{"ATTR_NAME_CACHE_SIZE_TOTAL", "0"}, {"ATTR_NAME_CACHE_SIZE_TOTAL_BBBWC", "0"}}},
        {"shift factor 17", {{SHIFT, 17, 1}, {TOTAL, 0x8001, 2}}, {{"ATTR_NAME_CACHE_SIZE_TOTAL", "262144"}}},
        {"parity errors", {{44, 3, 2}, {46, 4, 2}},
         {{"ATTR_NAME_CACHE_PARITY_READ_ERRORS", "3"}, {"ATTR_NAME_CACHE_PARITY_WRITE_ERRORS", "4"}}},
    };
    for (const auto& c : cases) {
        CacheRun run;
        run.cache = c.cache;
        run.cache.push_back({BOARD, 1, 1});
        run.run();
        for (const auto& row : c.expected)
            EXPECT_EQ(row.second, run[row.first]) << c.what << ": " << row.first;
    }
}

TEST(ControllerCacheTest, TransformationCacheAndFirmwareRows)
{
    // Rows with large set patch byte 41 of the identify reply with 0x04. A model's firmware row
    // decides whether surface analysis needs an update: firmware 1.21 needs one and keeps the size
    // at 65535, while 2.02 allows 80000. " 1.74b", with its leading space and suffix, counts as
    // 1.74, and "v9", which has no number, counts as too old.
    const struct {
        const char* what;
        std::string name;
        std::string firmware;
        bool large;
        std::string size;
        std::string update;
    } cases[] = {
        {"small flag", "ATTR_VALUE_CONTROLLER_NAME_KESTRIN_2", "1.00", false, "65535",
         "ATTR_VALUE_SURFACE_ANALYSIS_REQUIRES_FW_UPDATE_FALSE"},
        {"large flag", "ATTR_VALUE_CONTROLLER_NAME_KESTRIN_2", "1.00", true, "80000",
         "ATTR_VALUE_SURFACE_ANALYSIS_REQUIRES_FW_UPDATE_FALSE"},
        {"2.02 row before 1.22", largeTransformationCacheModel(), "1.21", true, "65535",
         "ATTR_VALUE_SURFACE_ANALYSIS_REQUIRES_FW_UPDATE_TRUE"},
        {"2.02 row at 2.02", largeTransformationCacheModel(), "2.02", true, "80000",
         "ATTR_VALUE_SURFACE_ANALYSIS_REQUIRES_FW_UPDATE_FALSE"},
        {"1.74 row at 1.73", "ATTR_VALUE_CONTROLLER_NAME_OSTRAN_2", "1.73", false, "65535",
         "ATTR_VALUE_SURFACE_ANALYSIS_REQUIRES_FW_UPDATE_TRUE"},
        {"1.74 row at 1.74", "ATTR_VALUE_CONTROLLER_NAME_OSTRAN_2", " 1.74b", false, "65535",
         "ATTR_VALUE_SURFACE_ANALYSIS_REQUIRES_FW_UPDATE_FALSE"},
        {"1.74 row without a number", "ATTR_VALUE_CONTROLLER_NAME_OSTRAN_2", "v9", false, "65535",
         "ATTR_VALUE_SURFACE_ANALYSIS_REQUIRES_FW_UPDATE_TRUE"},
    };
    for (const auto& c : cases) {
        CacheRun run;
        run.name = c.name;
        run.before = {{"ATTR_NAME_FIRMWARE_VERSION", c.firmware}};
        // One charged battery, 40000 units backed by it.
        run.cache = {{BOARD, 1, 1}, {BATTERIES, 1, 2}, {BATTERY_STATUS, 1, 2}, {TOTAL, 40000, 2}};
        if (c.large)
            run.identify = {{41, 0x04, 1}};
        run.run();
        EXPECT_EQ(c.size, run["ATTR_NAME_TRANSFORMATION_CACHE_SIZE"]) << c.what;
        EXPECT_EQ(c.update, run["ATTR_NAME_SURFACE_ANALYSIS_REQUIRES_FW_UPDATE"]) << c.what;
    }
    // Without batteries the transformation cache is 0, even with a total of 4000.
    CacheRun noBattery;
    noBattery.cache = {{BOARD, 1, 1}, {TOTAL, 4000, 2}};
    noBattery.run();
    EXPECT_EQ("0", noBattery["ATTR_NAME_TRANSFORMATION_CACHE_SIZE"]);
}

TEST(ControllerCacheTest, Ratios)
{
    // Reported shares win over sizes; otherwise sizes give the ratio. 1024 of 4096 read is 25_75,
    // and 1365 against 2731, 33.3 percent read, comes out as 35_65. All memory without battery
    // gives 100_0, as do drives with no sizes, and missing default shares fall back to 50_50.
    const struct {
        const char* what;
        std::vector<Patch> cache;
        unsigned logicalDrives;
        std::string defaultRatio;
        std::string current;
    } cases[] = {
        {"all without battery", {{TOTAL, 4096, 2}, {NON_BACKED, 4096, 2}, {DEFAULT_READ, 10, 1}}, 1,
         "ATTR_VALUE_CACHE_RATIO_100_0", "ATTR_VALUE_CACHE_RATIO_100_0"},
        {"no default shares, no drives", {{TOTAL, 4096, 2}}, 0, "ATTR_VALUE_CACHE_RATIO_50_50", "ATTR_VALUE_CACHE_RATIO_50_50"},
        {"default 10 and 90", {{TOTAL, 4096, 2}, {DEFAULT_READ, 10, 1}, {DEFAULT_WRITE, 90, 1}}, 0,
         "ATTR_VALUE_CACHE_RATIO_10_90", "ATTR_VALUE_CACHE_RATIO_10_90"},
        {"shares 33 and 67 as reported", {{TOTAL, 4096, 2}, {PERCENT_READ, 33, 1}, {PERCENT_WRITE, 67, 1}}, 300,
         "ATTR_VALUE_CACHE_RATIO_50_50", "ATTR_VALUE_CACHE_RATIO_33_67"},
        {"sizes rounded", {{TOTAL, 4096, 2}, {READ_SIZE, 1365, 2}, {WRITE_SIZE, 2731, 2}}, 1, "ATTR_VALUE_CACHE_RATIO_50_50",
         "ATTR_VALUE_CACHE_RATIO_35_65"},
        {"sizes 25 and 75", {{TOTAL, 4096, 2}, {READ_SIZE, 1024, 2}, {WRITE_SIZE, 3072, 2}}, 1, "ATTR_VALUE_CACHE_RATIO_50_50",
         "ATTR_VALUE_CACHE_RATIO_25_75"},
        {"no sizes", {{TOTAL, 4096, 2}}, 1, "ATTR_VALUE_CACHE_RATIO_50_50", "ATTR_VALUE_CACHE_RATIO_100_0"},
        // A total of 0 gives no share to compute: the default stands for the current ratio.
        {"total 0 with sizes", {{READ_SIZE, 10, 2}, {NON_BACKED, 5, 2}}, 1, "ATTR_VALUE_CACHE_RATIO_50_50",
         "ATTR_VALUE_CACHE_RATIO_50_50"},
    };
    for (const auto& c : cases) {
        TestController controller;
        const auto cache = zeros<_CACHE_CONFIG_STATUS>(c.cache);
        // publishCacheRatio runs alone on a bare controller. The drive count goes in byte 0, held
        // at 0xFF above 254, and in full in the word at 154.
        std::vector<Patch> identify = {{0, c.logicalDrives > 254 ? 0xFF : c.logicalDrives, 1}, {154, c.logicalDrives, 2}};
        Operations::publishCacheRatio(*controller, zeros<_IDENTIFY_CONTROLLER>(identify), cache);
        EXPECT_EQ(c.defaultRatio, controller.text("ATTR_NAME_DEFAULT_CACHE_RATIO")) << c.what;
        EXPECT_EQ(c.current, controller.text("ATTR_NAME_CACHE_RATIO")) << c.what;
    }
    // A model from the exempt list gets neither ratio attribute through the full builder.
    CacheRun exempt;
    exempt.name = cacheRatioExemptModels().names[0];
    exempt.cache = {{BOARD, 1, 1}, {TOTAL, 4096, 2}};
    exempt.run();
    EXPECT_EQ(ABSENT, exempt["ATTR_NAME_CACHE_RATIO"]);
    EXPECT_EQ(ABSENT, exempt["ATTR_NAME_DEFAULT_CACHE_RATIO"]);
}
