/*
 * Exercises publishControllerSettings, which reads an identify reply, controller parameters and
 * subsystem parameters and writes setting attributes onto a controller. SettingsRun gathers the
 * patches, the attributes to set beforehand and the expansion flag. It runs the builder once on a
 * fresh TestController and keeps every attribute as text, so a test reads results by name and sees
 * ABSENT for anything removed or never written. The port tests build subsystem patches with
 * ports() and check how per-port connection modes decide ALL_PORTS_MATCH and CONTROLLER_MODE; the
 * rest check setting texts against identify and parameter bytes.
 */
#include "ControllerInfoSupport.h"

#include "operations/info/ControllerBuilders.h"

// The settings builder from hand-written identify, controller-parameter and subsystem replies.

using namespace ControllerInfoTest;

namespace {

// Offsets in the subsystem reply: one count byte per port group, then port records of 32 bytes
// each with the mode at byte 9; since 708 + 8 × 32 = 964, the internal records end exactly where
// the external ones begin.
const std::size_t INTERNAL_COUNT = 492, EXTERNAL_COUNT = 493, INTERNAL_PORTS = 708, EXTERNAL_PORTS = 964;

struct SettingsRun {
    std::vector<Patch> identify;
    std::vector<Patch> parameters;
    std::vector<Patch> subsystem;
    Texts before;
    bool expansion = false;
    Texts texts;

    // The "before" attributes and the expansion flag are set before the builder runs, because some
    // cases expect it to keep or drop these earlier values; identify starts from the
    // "newer-firmware" fixture, while parameters and subsystem start from zeros.
    SettingsRun& run()
    {
        TestController controller;
        for (const auto& attribute : before)
            controller.set(attribute.first, attribute.second);
        controller->SetExpansionAbilityFlag(expansion);
        Operations::publishControllerSettings(*controller, reply<_IDENTIFY_CONTROLLER>("identify-controller", "newer-firmware", identify),
                                              zeros<_CONTROLLER_PARAMETERS>(parameters), zeros<_SUBSYSTEM_PARAMETERS>(subsystem));
        texts = textsOf(*controller);
        return *this;
    }
    // A missing name reads as ABSENT, the same value the expectation tables use for removed
    // attributes.
    std::string operator[](const std::string& name) const
    {
        const auto found = texts.find(name);
        return found == texts.end() ? ABSENT : found->second;
    }
};

// Connection modes of the internal ports, then of the external ones.
std::vector<Patch> ports(const std::vector<unsigned>& internal, const std::vector<unsigned>& external)
{
    // The count bytes carry the full list sizes, but at most eight mode bytes per group are
    // written, the number of records each group has room for.
    std::vector<Patch> patches = {{INTERNAL_COUNT, internal.size(), 1}, {EXTERNAL_COUNT, external.size(), 1}};
    for (std::size_t i = 0; i < internal.size() && i < 8; ++i)
        patches.push_back({INTERNAL_PORTS + 32 * i + 9, internal[i], 1});
    for (std::size_t i = 0; i < external.size() && i < 8; ++i)
        patches.push_back({EXTERNAL_PORTS + 32 * i + 9, external[i], 1});
    return patches;
}

const Texts MIXED_SUPPORTED = {{"ATTR_NAME_HBA_MIXED_MODE_SUPPORTED", "ATTR_VALUE_HBA_MIXED_MODE_SUPPORTED_TRUE"}};

} // namespace

TEST(ControllerSettingsTest, PortModesDecideTheControllerMode)
{
    // Every case runs with mixed mode declared supported. Modes of 0xFF are skipped, so {0xFF, 1,
    // 0xFF, 1} matches as all 1 and gives HBA, while the unknown mode 5 in {0, 5} breaks the match
    // and, being uncounted, leaves the VELTRA result of the remaining 0.
    const struct {
        const char* what;
        std::vector<Patch> subsystem;
        const char* match;
        const char* mode;
    } cases[] = {
        {"walk stops at the first external port", ports({0, 0}, {1, 1}), "ATTR_VALUE_ALL_PORTS_MATCH_FALSE",
         "ATTR_VALUE_CONTROLLER_MODE_MIXED"},
        {"ports without a mode match", ports({0xFF, 1, 0xFF, 1}, {}), "ATTR_VALUE_ALL_PORTS_MATCH_TRUE",
         "ATTR_VALUE_CONTROLLER_MODE_HBA"},
        {"no ports", ports({}, {}), "ATTR_VALUE_ALL_PORTS_MATCH_TRUE", "ATTR_VALUE_CONTROLLER_MODE_MIXED"},
        {"a mode outside the three breaks the match uncounted", ports({0, 5}, {}), "ATTR_VALUE_ALL_PORTS_MATCH_FALSE",
         "ATTR_VALUE_CONTROLLER_MODE_VELTRA"},
        {"RAID everywhere", ports({0, 0}, {0}), "ATTR_VALUE_ALL_PORTS_MATCH_TRUE", "ATTR_VALUE_CONTROLLER_MODE_VELTRA"},
    };
    // Each case uses a fresh SettingsRun, so no texts carry over between cases.
    for (const auto& c : cases) {
        SettingsRun run;
        run.before = MIXED_SUPPORTED;
        run.subsystem = c.subsystem;
        run.run();
        EXPECT_EQ(c.match, run["ATTR_NAME_ALL_PORTS_MATCH"]) << c.what;
        EXPECT_EQ(c.mode, run["ATTR_NAME_CONTROLLER_MODE"]) << c.what;
    }
    // Without the mixed-mode attribute set beforehand, the builder writes no controller mode at
    // all.
    SettingsRun notMixed;
    notMixed.subsystem = ports({1}, {});
    notMixed.run();
    EXPECT_EQ(ABSENT, notMixed["ATTR_NAME_CONTROLLER_MODE"]);
}

// Counts past the eight port records of each group read only those eight records.
TEST(ControllerSettingsTest, PortCountsPastTheRecordsReadOnlyTheRecords)
{
    SettingsRun run;
    run.before = MIXED_SUPPORTED;
    run.subsystem = ports({1, 1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1, 1});
    // Pushed after ports(), these counts of 200 and 255 replace the counts of 8 that it wrote; the
    // HBA result shows the walk still reads only the eight records of each group.
    run.subsystem.push_back({INTERNAL_COUNT, 200, 1});
    run.subsystem.push_back({EXTERNAL_COUNT, 255, 1});
    // What follows the internal records is the external ones: mode 0 there would break the match.
    run.subsystem.push_back({EXTERNAL_PORTS + 9, 1, 1});
    run.run();
    EXPECT_EQ("ATTR_VALUE_ALL_PORTS_MATCH_TRUE", run["ATTR_NAME_ALL_PORTS_MATCH"]);
    EXPECT_EQ("ATTR_VALUE_CONTROLLER_MODE_HBA", run["ATTR_NAME_CONTROLLER_MODE"]);
}

TEST(ControllerSettingsTest, DefaultsWithoutLogicalDrives)
{
    SettingsRun run;
    run.before = {{"ATTR_NAME_VOD_SUPPORTED", "ATTR_VALUE_VOD_SUPPORTED_TRUE"}};
    run.expansion = true;
    // Byte 0 of identify stays 0, so there are no logical drives, and every expected row below is
    // the value published in that case.
    run.identify = {{184, (1u << 20) | 0, 4}, {145, 0x20, 1}};
    run.parameters = {{5, 0xFF, 1}, {6, 64, 2}, {10, 1, 1}, {14, 0, 1}, {15, 200, 1}, {125, 0x01, 1}};
    run.run();
    const std::map<std::string, std::string> expected = {
        {"ATTR_NAME_EXPAND_PRIORITY", "ATTR_VALUE_EXPAND_PRIORITY_MEDIUM"},
        {"ATTR_NAME_REBUILD_PRIORITY", "ATTR_VALUE_REBUILD_PRIORITY_MEDIUM"},
        {"ATTR_NAME_ELEVATOR_SORT", "ATTR_VALUE_ELEVATOR_SORT_ENABLED"},
        {"ATTR_NAME_QUEUE_DEPTH", "ATTR_VALUE_QUEUE_DEPTH_AUTOMATIC"},
        {"ATTR_NAME_DEGRADED_PERFORMANCE_OPTIMIZATION", "ATTR_VALUE_DEGRADED_PERFORMANCE_OPTIMIZATION_DISABLED"},
        {"ATTR_NAME_INCONSISTENCY_REPAIR_POLICY", "ATTR_VALUE_INCONSISTENCY_REPAIR_POLICY_DISABLED"},
        {"ATTR_NAME_DRIVE_WRITE_CACHE", "ATTR_VALUE_DRIVE_WRITE_CACHE_DISABLED"},
        {"ATTR_NAME_POST_PROMPT_TIMEOUT", "0"},
        {"ATTR_NAME_CURRENT_REBUILD_MODE", "ATTR_VALUE_CURRENT_REBUILD_MODE_AUTOMATIC"},
    };
    // Each failure reports the attribute name it checked.
    for (const auto& row : expected)
        EXPECT_EQ(row.second, run[row.first]) << row.first;
}

TEST(ControllerSettingsTest, SettingsWithLogicalDrives)
{
    const struct {
        const char* what;
        // Identify patches. In the first case 0xFF at byte 0 defers the logical-drive count to the
        // 16-bit field at 154, here 40. In the short-reply case a length of 268 at 240 ends the
        // reply where the flag word at 268 starts, so its 0xFFFFFFFF is ignored.
        std::vector<Patch> identify;
        // Parameter patches. In the first case a queue depth of 64 has no text, so the earlier
        // "old" stays, while 0xFFFF reads as automatic; in the boot case bytes 156 and 171 open
        // and close a 16-byte field printed as 32 hex digits.
        std::vector<Patch> parameters;
        // Attributes set before the run; the HBA case shows an earlier RAID1 write-buffering value
        // removed rather than kept.
        Texts before;
        std::map<std::string, std::string> expected;
    } cases[] = {
        {"255 logical drives as 40, queue depth 64 has no text", {{0, 0xFF, 1}, {154, 40, 2}}, {{6, 64, 2}, {10, 1, 1}},
         {{"ATTR_NAME_VOD_SUPPORTED", "ATTR_VALUE_VOD_SUPPORTED_TRUE"}, {"ATTR_NAME_QUEUE_DEPTH", "old"}},
         {{"ATTR_NAME_QUEUE_DEPTH", "old"}, {"ATTR_NAME_ELEVATOR_SORT", "ATTR_VALUE_ELEVATOR_SORT_DISABLED"}}},
        {"queue depth 0xFFFF", {{0, 1, 1}}, {{6, 0xFFFF, 2}}, {{"ATTR_NAME_VOD_SUPPORTED", "ATTR_VALUE_VOD_SUPPORTED_TRUE"}},
         {{"ATTR_NAME_QUEUE_DEPTH", "ATTR_VALUE_QUEUE_DEPTH_AUTOMATIC"}}},
        {"queue depth 16 without VOD", {{0, 1, 1}}, {{6, 16, 2}}, {}, {{"ATTR_NAME_QUEUE_DEPTH", ABSENT}}},
        {"rapid rebuild 0x48", {{0, 1, 1}}, {{14, 0x48, 1}},
         {{"ATTR_NAME_RAPID_REBUILD_SUPPORTED", "ATTR_VALUE_RAPID_REBUILD_SUPPORTED_TRUE"}},
         {{"ATTR_NAME_REBUILD_PRIORITY", "ATTR_VALUE_REBUILD_PRIORITY_RAPID_MEDIUM"}}},
        {"rapid rebuild 0x4C", {{0, 1, 1}}, {{14, 0x4C, 1}},
         {{"ATTR_NAME_RAPID_REBUILD_SUPPORTED", "ATTR_VALUE_RAPID_REBUILD_SUPPORTED_TRUE"}},
         {{"ATTR_NAME_REBUILD_PRIORITY", "ATTR_VALUE_REBUILD_PRIORITY_RAPID_MEDIUM_HIGH"}}},
        {"rapid rebuild 0x50", {{0, 1, 1}}, {{14, 0x50, 1}},
         {{"ATTR_NAME_RAPID_REBUILD_SUPPORTED", "ATTR_VALUE_RAPID_REBUILD_SUPPORTED_TRUE"}},
         {{"ATTR_NAME_REBUILD_PRIORITY", "ATTR_VALUE_REBUILD_PRIORITY_RAPID_HIGH"}}},
        {"latency 9, flags of the parameters", {{0, 1, 1}, {268, (1u << 4) | (1u << 5) | (1u << 15), 4}},
         {{5, 0x90, 1}, {125, 0x80, 1}, {204, 9, 2}, {200, 0x200, 4}},
         {{"ATTR_NAME_FLEXIBLE_LATENCY_SCHEDULER_SUPPORTED", "ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SUPPORTED_TRUE"},
          {"ATTR_NAME_LOOK_FOR_SPARES_DURING_LOAD_SWITCH_SUPPORTED", "ATTR_VALUE_LOOK_FOR_SPARES_DURING_LOAD_SWITCH_SUPPORTED_TRUE"}},
         {{"ATTR_NAME_FLEXIBLE_LATENCY_SCHEDULER_SETTING", "ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_DEFAULT"},
          {"ATTR_NAME_SURFACE_ANALYSIS_INCONSISTENCY_EVENT_NOTIFICATION",
           "ATTR_VALUE_SURFACE_ANALYSIS_INCONSISTENCY_EVENT_NOTIFICATION_TRUE"},
          {"ATTR_NAME_FIRMWARE_REQUEST_COALESCING", "ATTR_VALUE_FIRMWARE_REQUEST_COALESCING_FALSE"},
          {"ATTR_NAME_RAID1_WRITE_BUFFERING", "ATTR_VALUE_RAID1_WRITE_BUFFERING_FALSE"},
          {"ATTR_NAME_PREDICTIVE_SPARE_REBUILD", "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED"},
          {"ATTR_NAME_LOOK_FOR_MISSING_SPARES_AT_BOOT", "ATTR_VALUE_LOOK_FOR_MISSING_SPARES_AT_BOOT_FALSE"},
          {"ATTR_NAME_RIGHT_PHYS_ENABLED", ABSENT}}},
        {"flag word beyond a short reply", {{0, 1, 1}, {240, 268, 4}, {268, 0xFFFFFFFF, 4}}, {{5, 0x50, 1}},
         {},
         {{"ATTR_NAME_SURFACE_ANALYSIS_INCONSISTENCY_EVENT_NOTIFICATION", ABSENT},
          {"ATTR_NAME_RAID1_WRITE_BUFFERING", ABSENT},
          {"ATTR_NAME_PREDICTIVE_SPARE_REBUILD", ABSENT},
          {"ATTR_NAME_HAS_SPLITCACHE", "ATTR_VALUE_HAS_SPLITCACHE_FALSE"},
          {"ATTR_NAME_DRIVE_AND_CARRIER_AUTHENTICATION_SUPPORT", "ATTR_VALUE_DRIVE_AND_CARRIER_AUTHENTICATION_SUPPORT_FALSE"}}},
        {"boot volumes", {{0, 1, 1}}, {{156, 0x0A, 1}, {171, 0xFF, 1}},
         {{"ATTR_NAME_BOOT_VOLUME_SUPPORTED", "ATTR_VALUE_BOOT_VOLUME_SUPPORTED_TRUE"}},
         {{"ATTR_NAME_BOOT_VOLUME_PRIMARY", "0A0000000000000000000000000000FF"},
          {"ATTR_NAME_BOOT_VOLUME_SECONDARY", "00000000000000000000000000000000"}}},
        {"HBA mode keeps only the shared settings", {{292, 1, 1}}, {{120, 5, 1}},
         {{"ATTR_NAME_RAID1_WRITE_BUFFERING", "old"}},
         {{"ATTR_NAME_POST_PROMPT_TIMEOUT", "5"}, {"ATTR_NAME_REBUILD_PRIORITY", ABSENT},
          {"ATTR_NAME_RAID1_WRITE_BUFFERING", ABSENT}, {"ATTR_NAME_FIRMWARE_REQUEST_COALESCING", ABSENT},
          {"ATTR_NAME_FAIL_DRIVES_WITH_SMART_ERRORS", ABSENT},
          {"ATTR_NAME_DRIVE_AND_CARRIER_AUTHENTICATION_SUPPORT", "ATTR_VALUE_DRIVE_AND_CARRIER_AUTHENTICATION_SUPPORT_FALSE"}}},
    };
    // Each case gets a fresh run built from its own patches and earlier attributes, and failures
    // name both the case and the row.
    for (const auto& c : cases) {
        SettingsRun run;
        run.identify = c.identify;
        run.parameters = c.parameters;
        run.before = c.before;
        run.run();
        for (const auto& row : c.expected)
            EXPECT_EQ(row.second, run[row.first]) << c.what << ": " << row.first;
    }
}
