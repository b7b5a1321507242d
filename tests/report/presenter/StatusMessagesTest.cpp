/*
 * Checks how a device's status attributes become sentences with a severity, through
 * getDeviceMessages and the MessageLists it merges into a DeviceMessageMap. Test devices come from
 * kind(), which puts the type attribute first and gives each device a fresh key. Each device kind
 * has one table of MessageCase entries, run through expectMessages, which compares the whole
 * resulting map for each case. The other tests cover kinds that produce nothing, which severity
 * wins when lists are merged, and merging into a map that already has entries; because sentences
 * are the map keys, one sentence never appears twice.
 */
#include "report/presenter/DeviceMessages.h"
#include "report/presenter/MessageRules.h"

#include "PresenterTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace YLMSDL_PRIVATE;
using namespace PresenterTest;

namespace {

// Every device here must leave the map exactly as it was: no type attribute, kinds this test
// expects to have no rules, an SEP whose fan status draws nothing, a type written in lower case,
// and an empty DevicePtr, so getDeviceMessages has to accept a null device without failing.
TEST(StatusMessages, KindsWithoutRulesLeaveTheMapAsItWas)
{
    const DevicePtr devices[] = {
        device("no kind", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}}),
        kind("ATTR_VALUE_TYPE_HBA", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}}),
        kind("ATTR_VALUE_TYPE_TAPE_DRIVE", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}}),
        kind("ATTR_VALUE_TYPE_SEP", {{"ATTR_NAME_FAN_STATUS", "ATTR_VALUE_FAN_STATUS_FAILURE"}}),
        kind("ATTR_VALUE_TYPE_EXPANDER"),
        kind("ATTR_VALUE_TYPE_DRIVE_CAGE"),
        kind("attr_value_type_array", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}}),
        DevicePtr(),
    };
    for (const DevicePtr& each : devices) {
        DeviceMessageMap map;
        // An entry placed in the map beforehand shows that the call neither clears the map nor
        // adds to it.
        map[std::string("kept")] = "Info";
        getDeviceMessages(each, map);
        // The empty pointer at the end has no key, so the failure label falls back to "none".
        EXPECT_EQ((Messages{{"kept", "Info"}}), asMessages(map)) << (each ? each->GetKey() : "none");
    }
}

// The three lists merge Critical first, then Warning, then Info.
TEST(StatusMessages, LaterListOverwritesTheSeverity)
{
    // Each case adds one sentence under two severities, and the expected severity is whichever
    // list merges last, not whichever was added last: critical then info ends as Info, and info
    // then critical also ends as Info, because the Info list merges after the others.
    const struct {
        const char* what;
        MessageSeverity first;
        MessageSeverity second;
        const char* severity;
    } cases[] = {
        {"critical and info", SEVERITY_CRITICAL, SEVERITY_INFO, "Info"},
        {"info and critical", SEVERITY_INFO, SEVERITY_CRITICAL, "Info"},
        {"critical and warning", SEVERITY_CRITICAL, SEVERITY_WARNING, "Warning"},
        {"warning and info", SEVERITY_WARNING, SEVERITY_INFO, "Info"},
        {"twice critical", SEVERITY_CRITICAL, SEVERITY_CRITICAL, "Critical"},
        {"twice warning", SEVERITY_WARNING, SEVERITY_WARNING, "Warning"},
    };
    for (const auto& c : cases) {
        MessageLists lists;
        lists.add(c.first, "same sentence");
        lists.add(c.second, "same sentence");
        // A second, distinct sentence checks that overwriting one sentence's severity leaves other
        // entries alone.
        lists.add(SEVERITY_WARNING, "another sentence");
        DeviceMessageMap map;
        lists.mergeInto(map);
        EXPECT_EQ((Messages{{"another sentence", "Warning"}, {"same sentence", c.severity}}), asMessages(map))
            << c.what;
    }
}

TEST(StatusMessages, MergeKeepsOtherEntriesAndReplacesTheSeverityOfEqualOnes)
{
    MessageLists lists;
    // Added in the order b then a, to show that the add order does not decide the order in the
    // map.
    lists.add(SEVERITY_WARNING, "b");
    lists.add(SEVERITY_CRITICAL, "a");
    DeviceMessageMap map;
    // "a" already sits at Info and must be overwritten by the Critical from the lists; "c" is not
    // in the lists and must survive the merge untouched.
    map[std::string("a")] = "Info";
    map[std::string("c")] = "Critical";
    lists.mergeInto(map);
    EXPECT_EQ((Messages{{"a", "Critical"}, {"b", "Warning"}, {"c", "Critical"}}), asMessages(map));

    // Walking the map must spell "abc", so the test requires DeviceMessageMap to keep its entries
    // sorted by sentence, whatever order they were inserted in.
    std::string order;
    for (DeviceMessageMap::const_iterator entry = map.begin(); entry != map.end(); ++entry)
        order += entry->first;
    EXPECT_EQ("abc", order);
}

// A second call for the same enclosure must leave the map equal to a single call, because each
// sentence is a key and is only rewritten. A second device's messages join the ones already there.
TEST(StatusMessages, RepeatedCallsAndOtherDevicesAddUp)
{
    const DevicePtr enclosure =
        kind("ATTR_VALUE_TYPE_STORAGE_ENCLOSURE", {{"ATTR_NAME_FAN_STATUS", "ATTR_VALUE_FAN_STATUS_FAILURE"}});
    const DevicePtr array = kind("ATTR_VALUE_TYPE_ARRAY",
                                 {{"ATTR_NAME_MULTI_DOMAIN_STATUS", "ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE"}});
    DeviceMessageMap map;
    getDeviceMessages(enclosure, map);
    const Messages once = asMessages(map);
    getDeviceMessages(enclosure, map);
    EXPECT_EQ(once, asMessages(map));
    getDeviceMessages(array, map);
    Messages both = once;
    // The array's path-failure sentence is the only entry added; it is the same text as
    // kPathFailure.
    both["Redundant Path Failure: Multi-domain path failure"] = "Warning";
    EXPECT_EQ(both, asMessages(map));
}

// These expected messages are reused across the tables below. The text must match character for
// character, including the double blanks between sentences, and the severity is the name the
// presenter writes.
const Message kNoLockupCode = {
    "Controller lockup error: Restart the server and run a diagnostic report.  Install the latest "
    "version of controller firmware.  If the condition persists, the controller may need to be replaced "
    "or require service.",
    "Critical"};
const Message kCablingNotRecommended = {
    "Redundant Path Failure: Warning: Redundant I/0 modules of this storage box are not cabled in a "
    "recommened configuration.",
    "Warning"};
const Message kPathFailure = {"Redundant Path Failure: Multi-domain path failure", "Warning"};
const Message kRedundantPowerDegraded = {
    "Warning: One or more redundant power supplies in this enclosure has failed or is not plugged in "
    "correctly.",
    "Warning"};
const Message kCriticalTemperature = {
    "The enclosure is reporting a critical temperature status condition. Power off the enclosure "
    "immediately.",
    "Critical"};
const Message kHighTemperature = {"Warning: The enclosure is reporting a high temperature status.", "Warning"};
const Message kFailedFan = {"One or more fans have failed.", "Critical"};
const Message kDegradedFan = {"One or more fans is in a degraded state.", "Warning"};
const Message kFailed = {"Array status: The array has failed", "Critical"};
const Message kGaps = {
    "Array status: The array contains at least one free space fragment before or between logical drives. "
    "This condition does not affect the reliability or performance of existing logical drives. However, "
    "some array and logical drive operations will be unavailable until the space is consolidate and "
    "reclaimed.  Run the Consolidate Array Free Space operation.",
    "Warning"};
const Message kSplitMirrorPrimary = {
    "Array status: This is the primary array in a split mirror backup set. Some operations on this array "
    "are not allowed",
    "Info"};
const Message kOrphanedSplitMirrorBackup = {
    "Array status: This is a split mirror backup array with a missing primary array. The array must be "
    "either activated or deleted.",
    "Warning"};
const Message kUnalignedLogicalDrives = {
    "Array status: This array contains at least one logical drive which is not aligned to the optimal "
    "physical drive block size.",
    "Warning"};

// The lockup code is read as a number and shown as four upper-case hex digits followed by h. For
// example, 4660 is 0x1234 and gives "1234h", and 10 gives "000Ah". A missing code, 0, text that is
// no number, and 65536 all fall back to the sentence without a code. "255 (fatal)" shows that only
// the leading digits count, giving "00FFh".
const MessageCase kFailedControllerCases[] = {
    {"no lockup code", {}, {kNoLockupCode}},
    {"lockup code 0", {{"ATTR_NAME_FAILED_ARRAY_CONTROLLER_LOCKUP_CODE", "0"}}, {kNoLockupCode}},
    {"lockup code 4660",
     {{"ATTR_NAME_FAILED_ARRAY_CONTROLLER_LOCKUP_CODE", "4660"}},
     {{"Controller lockup error (code: 1234h): Restart the server and run a diagnostic report.  Install the "
       "latest version of controller firmware.  If the condition persists, the controller may need to be "
       "replaced or require service.",
       "Critical"}}},
    {"lockup code 10",
     {{"ATTR_NAME_FAILED_ARRAY_CONTROLLER_LOCKUP_CODE", "10"}},
     {{"Controller lockup error (code: 000Ah): Restart the server and run a diagnostic report.  Install the "
       "latest version of controller firmware.  If the condition persists, the controller may need to be "
       "replaced or require service.",
       "Critical"}}},
    {"lockup code 65535",
     {{"ATTR_NAME_FAILED_ARRAY_CONTROLLER_LOCKUP_CODE", "65535"}},
     {{"Controller lockup error (code: FFFFh): Restart the server and run a diagnostic report.  Install the "
       "latest version of controller firmware.  If the condition persists, the controller may need to be "
       "replaced or require service.",
       "Critical"}}},
    {"lockup code 65536 wraps to 0", {{"ATTR_NAME_FAILED_ARRAY_CONTROLLER_LOCKUP_CODE", "65536"}}, {kNoLockupCode}},
    {"lockup code that is no number", {{"ATTR_NAME_FAILED_ARRAY_CONTROLLER_LOCKUP_CODE", "abc"}}, {kNoLockupCode}},
    {"lockup code with trailing text",
     {{"ATTR_NAME_FAILED_ARRAY_CONTROLLER_LOCKUP_CODE", "255 (fatal)"}},
     {{"Controller lockup error (code: 00FFh): Restart the server and run a diagnostic report.  Install the "
       "latest version of controller firmware.  If the condition persists, the controller may need to be "
       "replaced or require service.",
       "Critical"}}},
};

// The enclosure's four status attributes are each checked on their own, so several failing values
// yield several entries. Values must match exactly: the OK values, not-redundant power, another
// letter case and a trailing blank all add nothing.
const MessageCase kEnclosureCases[] = {
    {"cabling not recommended",
     {{"ATTR_NAME_MULTI_DOMAIN_STATUS", "ATTR_VALUE_MULTI_DOMAIN_STATUS_CABLING_NOT_RECOMMENDED"}},
     {kCablingNotRecommended}},
    {"path failure",
     {{"ATTR_NAME_MULTI_DOMAIN_STATUS", "ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE"}},
     {kPathFailure}},
    {"redundant power degraded",
     {{"ATTR_NAME_POWER_SUPPLY_STATUS", "ATTR_VALUE_POWER_SUPPLY_STATUS_REDUNDANT_DEGRADED"}},
     {kRedundantPowerDegraded}},
    {"critical temperature",
     {{"ATTR_NAME_TEMPERATURE_STATUS", "ATTR_VALUE_TEMPERATURE_STATUS_CRITICAL_CONDITION"}},
     {kCriticalTemperature}},
    {"high temperature",
     {{"ATTR_NAME_TEMPERATURE_STATUS", "ATTR_VALUE_TEMPERATURE_STATUS_WARNING_CONDITION"}},
     {kHighTemperature}},
    {"failed fan", {{"ATTR_NAME_FAN_STATUS", "ATTR_VALUE_FAN_STATUS_FAILURE"}}, {kFailedFan}},
    {"degraded fan", {{"ATTR_NAME_FAN_STATUS", "ATTR_VALUE_FAN_STATUS_DEGRADED"}}, {kDegradedFan}},
    {"critical temperature and failed fan",
     {{"ATTR_NAME_TEMPERATURE_STATUS", "ATTR_VALUE_TEMPERATURE_STATUS_CRITICAL_CONDITION"},
      {"ATTR_NAME_FAN_STATUS", "ATTR_VALUE_FAN_STATUS_FAILURE"}},
     {kCriticalTemperature, kFailedFan}},
    {"four conditions at once",
     {{"ATTR_NAME_MULTI_DOMAIN_STATUS", "ATTR_VALUE_MULTI_DOMAIN_STATUS_CABLING_NOT_RECOMMENDED"},
      {"ATTR_NAME_POWER_SUPPLY_STATUS", "ATTR_VALUE_POWER_SUPPLY_STATUS_REDUNDANT_DEGRADED"},
      {"ATTR_NAME_TEMPERATURE_STATUS", "ATTR_VALUE_TEMPERATURE_STATUS_WARNING_CONDITION"},
      {"ATTR_NAME_FAN_STATUS", "ATTR_VALUE_FAN_STATUS_DEGRADED"}},
     {kCablingNotRecommended, kRedundantPowerDegraded, kHighTemperature, kDegradedFan}},
    {"all well",
     {{"ATTR_NAME_MULTI_DOMAIN_STATUS", "ATTR_VALUE_MULTI_DOMAIN_STATUS_OK"},
      {"ATTR_NAME_POWER_SUPPLY_STATUS", "ATTR_VALUE_POWER_SUPPLY_STATUS_REDUNDANT"},
      {"ATTR_NAME_TEMPERATURE_STATUS", "ATTR_VALUE_TEMPERATURE_STATUS_OK"},
      {"ATTR_NAME_FAN_STATUS", "ATTR_VALUE_FAN_STATUS_OK"}},
     {}},
    {"not redundant power", {{"ATTR_NAME_POWER_SUPPLY_STATUS", "ATTR_VALUE_POWER_SUPPLY_STATUS_NOT_REDUNDANT"}}, {}},
    {"value in other letter case", {{"ATTR_NAME_FAN_STATUS", "attr_value_fan_status_failure"}}, {}},
    {"value with a trailing blank", {{"ATTR_NAME_FAN_STATUS", "ATTR_VALUE_FAN_STATUS_FAILURE "}}, {}},
};

// Array messages come from status, gaps, multi-domain path, array type and unaligned logical
// drives. A split-mirror primary or an orphaned backup replaces the unaligned-drives sentence, but
// the data type does not. Status values with no sentence, such as OK or a failed physical drive,
// add nothing. The erasing-drive sentence has no "Array status:" prefix, so it must be matched as
// written.
const MessageCase kArrayCases[] = {
    {"failed", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}}, {kFailed}},
    {"erasing drive",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_HAS_ERASING_DRIVE"}},
     {{"The array currently has a drive erase operation queued, running, stopped or completed on a logical "
       "or physical drive",
       "Warning"}}},
    {"initialising logical drive",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE"}},
     {{"Array status: The array contains one logical drive that is undergoing offline rapid parity "
       "initialization. Some operations on this array will be unavailable until the rapid parity "
       "initialization process completes.",
       "Info"}}},
    {"spare too small",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_SPARE_DRIVE_SIZE_TOO_SMALL"}},
     {{"Array status: The array has a spare drive assigned which is smaller than the smallest data drive in "
       "the array. Some operations in the array will not be available.",
       "Warning"}}},
    {"gaps", {{"ATTR_NAME_ARRAY_HAS_GAPS", "ATTR_VALUE_ARRAY_HAS_GAPS_TRUE"}}, {kGaps}},
    {"no gaps", {{"ATTR_NAME_ARRAY_HAS_GAPS", "ATTR_VALUE_ARRAY_HAS_GAPS_FALSE"}}, {}},
    {"path failure",
     {{"ATTR_NAME_MULTI_DOMAIN_STATUS", "ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE"}},
     {kPathFailure}},
    {"split-mirror primary",
     {{"ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_PRIMARY"}},
     {kSplitMirrorPrimary}},
    {"split-mirror backup",
     {{"ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP"}},
     {{"Array status: This is a split mirror backup array. Some operations on this array are not allowed.", "Info"}}},
    {"orphaned split-mirror backup",
     {{"ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN"}},
     {kOrphanedSplitMirrorBackup}},
    {"unaligned logical drives",
     {{"ATTR_NAME_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES", "ATTR_VALUE_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES_TRUE"}},
     {kUnalignedLogicalDrives}},
    {"unaligned logical drives of another array type",
     {{"ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_DATA"},
      {"ATTR_NAME_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES", "ATTR_VALUE_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES_TRUE"}},
     {kUnalignedLogicalDrives}},
    {"split-mirror primary with unaligned logical drives",
     {{"ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_PRIMARY"},
      {"ATTR_NAME_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES", "ATTR_VALUE_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES_TRUE"}},
     {kSplitMirrorPrimary}},
    {"orphan with unaligned logical drives",
     {{"ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN"},
      {"ATTR_NAME_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES", "ATTR_VALUE_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES_TRUE"}},
     {kOrphanedSplitMirrorBackup}},
    {"failed with gaps and a path failure",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"},
      {"ATTR_NAME_ARRAY_HAS_GAPS", "ATTR_VALUE_ARRAY_HAS_GAPS_TRUE"},
      {"ATTR_NAME_MULTI_DOMAIN_STATUS", "ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE"}},
     {kFailed, kGaps, kPathFailure}},
    {"ok", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}}, {}},
    {"failed drive", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_HAS_FAILED_PHYSICAL_DRIVE"}}, {}},
};

// Each case builds a new device of this kind, so no messages carry over between cases, and
// EXPECT_EQ lets all cases run after one fails.
TEST(StatusMessages, FailedArrayController)
{
    expectMessages("ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER", kFailedControllerCases);
}

// Runs the enclosure table with its combined and all-well cases against a new storage enclosure
// for each entry.
TEST(StatusMessages, StorageEnclosure)
{
    expectMessages("ATTR_VALUE_TYPE_STORAGE_ENCLOSURE", kEnclosureCases);
}

// Runs the array table, including the cases where array type and unaligned drives interact.
TEST(StatusMessages, Array)
{
    expectMessages("ATTR_VALUE_TYPE_ARRAY", kArrayCases);
}

} // namespace
