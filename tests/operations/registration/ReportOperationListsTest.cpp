/*
 * Checks what the enable lists leave in each device kind's operation registry. Tests call
 * enableReportOperations, enableDiagnosticOperations and enableExtraControllerOperations alone,
 * together and repeated, then compare the names in each
 * DeviceOperationRegistry<Kind>::sm_operations with expected sequences. ReportRegistries binds
 * each kind to its live list and to the exact names the report list must leave.
 * DiagnosticAdditions gives the names the diagnostic list may add per kind, and InOrderWithin
 * checks that an added tail is an ordered selection of them. The fixture's
 * ScopedOperationRegistrations member gives each test its own tables, so results do not depend on
 * test order.
 */
#include "operations/registration/ReportOperationLists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/ModRoot.h"
#include "core/OperationRegistrations.h"
#include "schema/Array.h"
#include "schema/ArrayController.h"
#include "schema/DriveCage.h"
#include "schema/Expander.h"
#include "schema/ExternalArrayController.h"
#include "schema/HostBusAdapter.h"
#include "schema/LogicalDrive.h"
#include "schema/MirrorGroup.h"
#include "schema/NonVeltraPhysicalDrive.h"
#include "schema/ParityGroup.h"
#include "schema/PhysicalDrive.h"
#include "schema/Port.h"
#include "schema/RemoteVolume.h"
#include "schema/SEP.h"
#include "schema/StorageEnclosure.h"
#include "schema/StorageVolume.h"
#include "schema/TapeDrive.h"

namespace {

typedef Core::OperationRegistry::OperationList OperationList;
typedef std::vector<std::string> Names;

// Copies each operation's name in list order. An empty list gives an empty vector, so a kind
// expected to hold nothing compares equal to {}.
Names NamesIn(const OperationList& operations)
{
    Names names;
    for (OperationList::const_iterator it = operations.begin(); it != operations.end(); ++it)
        names.push_back((*it)->name());
    return names;
}

// Returns the kind's registry list itself, by reference, so callers also see operations enabled
// after the call.
template <class Kind>
const OperationList& ListOf()
{
    return DeviceOperationRegistry<Kind>::sm_operations;
}

struct KindRegistry {
    const char* kind;
    // This is a reference, not a snapshot. NamesIn on it reads the registry as it is at that
    // moment, so one KindRegistry can be read both before and after further enables.
    const OperationList& operations;
    // These are the exact expected names after enableReportOperations alone, in order. An empty
    // list means the kind must stay empty.
    Names afterReportList;
};

// Each kind's registry once the report list has run: the operations its registration
// enabled, then those the list adds, in list order.
std::vector<KindRegistry> ReportRegistries()
{
    // Builds a fresh vector on every call, with 18 kinds including ExternalArrayController. Only
    // the expected names are copied; the lists are shared. ArrayController, for example, must end
    // with 19 names, the last being OPERATION_WRITE_BMIC_COMMAND.
    return {
        {"ModRoot", ListOf<Schema::ModRoot>(),
         {"OPERATION_DISCOVER_ARRAY_CONTROLLERS", "OPERATION_DISCOVER_HOST_BUS_ADAPTERS",
          "OPERATION_WRITE_ALLOWED_CONTROLLER_DISCOVERY", "OPERATION_WRITE_BUS_RESCAN_TYPE",
          "OPERATION_WRITE_SET_CAPABILITY_MASK", "OPERATION_WRITE_CACHE_SETTINGS"}},
        {"Array", ListOf<Schema::Array>(),
         {"OPERATION_READ_ARRAY_INFO", "OPERATION_DISCOVER_LOGICAL_DRIVES",
          "OPERATION_ASSOCIATION_ARRAY_PHYSICAL_DRIVE", "OPERATION_WRITE_DEVICE_BLINK"}},
        {"ArrayController", ListOf<Schema::ArrayController>(),
         {"OPERATION_READ_ARRAY_CONTROLLER_INFO", "OPERATION_READ_ARRAY_CONTROLLER_BOOTABLE_STATUS",
          "OPERATION_DISCOVER_PORTS", "OPERATION_DISCOVER_LICENSE_KEYS", "OPERATION_DISCOVER_LICENSED_FEATURE",
          "OPERATION_DISCOVER_ARRAYS", "OPERATION_DISCOVER_STORAGE_ENCLOSURES", "OPERATION_DISCOVER_PHYSICAL_DRIVES",
          "OPERATION_DISCOVER_TAPE_DRIVES", "OPERATION_DISCOVER_EXTERNAL_ARRAY_CONTROLLERS",
          "OPERATION_DISCOVER_REMOTE_VOLUMES", "OPERATION_DISCOVER_STORAGE_VOLUMES",
          "OPERATION_ASSOCIATION_ARRAY_CONTROLLER_PHYSICAL_DRIVE", "OPERATION_DISCOVER_SEPS",
          "OPERATION_DISCOVER_EXPANDERS", "OPERATION_WRITE_DEVICE_BLINK", "OPERATION_READ_DEVICE_LED_INFO",
          "OPERATION_WRITE_CACHE_SETTINGS", "OPERATION_WRITE_BMIC_COMMAND"}},
        {"DriveCage", ListOf<Schema::DriveCage>(),
         {"OPERATION_DISCOVER_PHYSICAL_DRIVES", "OPERATION_DISCOVER_TAPE_DRIVES", "OPERATION_WRITE_DEVICE_BLINK"}},
        {"Expander", ListOf<Schema::Expander>(), {}},
        {"LogicalDrive", ListOf<Schema::LogicalDrive>(),
         {"OPERATION_READ_LOGICAL_DRIVE_INFO", "OPERATION_READ_EXPAND_REBUILD_INFO", "OPERATION_DISCOVER_MIRROR_GROUPS",
          "OPERATION_DISCOVER_PARITY_GROUPS", "OPERATION_WRITE_DEVICE_BLINK"}},
        {"MirrorGroup", ListOf<Schema::MirrorGroup>(), {"OPERATION_ASSOCIATION_MIRROR_GROUP_PHYSICAL_DRIVE"}},
        {"ParityGroup", ListOf<Schema::ParityGroup>(), {"OPERATION_ASSOCIATION_PARITY_GROUP_PHYSICAL_DRIVE"}},
        {"PhysicalDrive", ListOf<Schema::PhysicalDrive>(),
         {"OPERATION_READ_PHYSICAL_DRIVE_INFO", "OPERATION_ASSOCIATION_PHYSICAL_DRIVE_PHYSICAL_DRIVE",
          "OPERATION_DISCOVER_PHYS", "OPERATION_WRITE_DEVICE_BLINK", "OPERATION_WRITE_SCSI_COMMAND",
          "OPERATION_SEND_ATA_COMMAND"}},
        {"TapeDrive", ListOf<Schema::TapeDrive>(), {}},
        {"NonVeltraPhysicalDrive", ListOf<Schema::NonVeltraPhysicalDrive>(), {"OPERATION_READ_EXTENDED_INFO"}},
        {"Port", ListOf<Schema::Port>(), {"OPERATION_ASSOCIATION_PORT_DEVICE"}},
        {"SEP", ListOf<Schema::SEP>(), {}},
        {"StorageEnclosure", ListOf<Schema::StorageEnclosure>(),
         {"OPERATION_DISCOVER_DRIVE_CAGES", "OPERATION_DISCOVER_NON_VELTRA_PHYSICAL_DRIVES", "OPERATION_DISCOVER_SEPS",
          "OPERATION_DISCOVER_EXPANDERS", "OPERATION_WRITE_DEVICE_BLINK"}},
        {"HostBusAdapter", ListOf<Schema::HostBusAdapter>(),
         {"OPERATION_DISCOVER_STORAGE_ENCLOSURES", "OPERATION_DISCOVER_NON_VELTRA_PHYSICAL_DRIVES",
          "OPERATION_DISCOVER_STORAGE_VOLUMES"}},
        {"StorageVolume", ListOf<Schema::StorageVolume>(),
         {"OPERATION_ASSOCIATION_STORAGE_VOLUME_DEVICE", "OPERATION_DISCOVER_DISK_EXTENTS"}},
        {"RemoteVolume", ListOf<Schema::RemoteVolume>(), {"OPERATION_ASSOCIATION_REMOTE_VOLUME_EXTERNAL_CONTROLLER"}},
        {"ExternalArrayController", ListOf<Schema::ExternalArrayController>(), {}},
    };
}

// The diagnostic list's operations of each kind, in list order; a kind gains those of them
// that the diagnostic module registered.
Names DiagnosticAdditions(const std::string& kind)
{
    // Every kind that has diagnostic additions starts with this name, so it is the first one any
    // such kind can gain.
    const std::string info = "OPERATION_READ_DEVICE_DIAGNOSTIC_INFO";
    if (kind == "ArrayController")
        return {info, "OPERATION_READ_CONFIGURATION_DATA", "OPERATION_READ_DEBUG_LOG", "OPERATION_READ_PMS_DATA",
                "OPERATION_WRITE_SET_PMS_STATE", "OPERATION_WRITE_RESCAN_PHYSICAL_DEVICES",
                "OPERATION_WRITE_RECOVER_CACHE_MODULE"};
    if (kind == "Array")
        return {info, "OPERATION_WRITE_REFRESH_LOGICAL_DRIVES"};
    if (kind == "LogicalDrive")
        return {info, "OPERATION_READ_SSD_CACHE_STATS"};
    if (kind == "PhysicalDrive")
        return {info, "OPERATION_READ_PHYSICAL_DRIVE_EXTRA_INFO", "OPERATION_WRITE_FAIL_PHYSICAL_DRIVE"};
    if (kind == "NonVeltraPhysicalDrive")
        return {info, "OPERATION_READ_PHYSICAL_DRIVE_EXTRA_INFO"};
    if (kind == "SEP")
        return {info, "OPERATION_READ_SEP_INFO"};
    // These five kinds can gain only the shared info operation.
    if (kind == "HostBusAdapter" || kind == "StorageEnclosure" || kind == "DriveCage" || kind == "TapeDrive" ||
        kind == "Expander")
        return {info};
    // Any other kind, ModRoot and ExternalArrayController among them, must gain nothing from the
    // diagnostic list.
    return {};
}

// Whether the names are an in-order selection of the candidates.
bool InOrderWithin(const Names& names, const Names& candidates)
{
    // The cursor is shared across all names, which is what enforces order: each match is searched
    // for only after the previous one.
    Names::const_iterator candidate = candidates.begin();
    for (const std::string& name : names) {
        // Example: names {A, C} within {A, B, C} matches A at index 0 and C at index 2, and
        // passes. Names {C, A} matches C at index 2, then runs off the end looking for A, and
        // fails.
        while (candidate != candidates.end() && *candidate != name)
            ++candidate;
        if (candidate == candidates.end())
            return false;
        // Stepping past the match means a name listed twice needs two occurrences among the
        // candidates. An empty names list always passes.
        ++candidate;
    }
    return true;
}

// Each test starts from empty registration tables, as in a fresh process.
class ReportOperationListsTest : public testing::Test {
protected:
    // The member is constructed before and destroyed after each test body, so the tables it sets
    // up last exactly one test.
    ScopedOperationRegistrations m_registrations;
};

TEST_F(ReportOperationListsTest, TheReportListLeavesEachKindItsOperationsInOrder)
{
    // Only the report list runs here, so each list must equal afterReportList with nothing extra.
    enableReportOperations();
    for (const KindRegistry& registry : ReportRegistries())
        EXPECT_EQ(registry.afterReportList, NamesIn(registry.operations)) << registry.kind;
}

TEST_F(ReportOperationListsTest, RepeatedListsAddNothingTwice)
{
    enableReportOperations();
    enableDiagnosticOperations();
    std::vector<Names> first;
    for (const KindRegistry& registry : ReportRegistries())
        first.push_back(NamesIn(registry.operations));
    // The count is taken after the first round. The second round, which also adds the extra
    // controller list, must leave this count unchanged as well as every kind's names.
    const int registrations = OperationRegistrations::process().registrationCount();

    enableReportOperations();
    enableDiagnosticOperations();
    enableExtraControllerOperations();
    std::vector<Names> again;
    for (const KindRegistry& registry : ReportRegistries())
        again.push_back(NamesIn(registry.operations));
    // Compares kind by kind in ReportRegistries order. Any duplicate or reordering in any kind
    // fails the whole comparison.
    EXPECT_EQ(first, again);
    EXPECT_EQ(registrations, OperationRegistrations::process().registrationCount());
}

TEST_F(ReportOperationListsTest, TheDiagnosticListFollowsTheReportList)
{
    enableReportOperations();
    enableDiagnosticOperations();
    for (const KindRegistry& registry : ReportRegistries()) {
        const Names names = NamesIn(registry.operations);
        const Names& before = registry.afterReportList;
        // This is an ASSERT, not an EXPECT: a shorter list would make the prefix slice below run
        // past the end, so the test stops here instead.
        ASSERT_GE(names.size(), before.size()) << registry.kind;
        // The report list's names must stay first and unchanged after the diagnostic list runs.
        EXPECT_EQ(before, Names(names.begin(), names.begin() + static_cast<long>(before.size()))) << registry.kind;
        // The tail only has to be an ordered selection of the kind's candidates, not all of them,
        // since a kind gains only what the diagnostic module registered for it.
        EXPECT_TRUE(InOrderWithin(Names(names.begin() + static_cast<long>(before.size()), names.end()),
                                  DiagnosticAdditions(registry.kind)))
            << registry.kind;
    }
    // Registered for it, but no list names it.
    EXPECT_TRUE(NamesIn(ListOf<Schema::ExternalArrayController>()).empty());
}

// Every pair the module registers is there to be enabled: each kind gets all of its additions,
// the array controller its seven, and nothing else.
TEST_F(ReportOperationListsTest, TheDiagnosticListAloneBringsNoDiscovery)
{
    // No report list runs first, so each kind holds only what the diagnostic list enabled.
    enableDiagnosticOperations();
    for (const KindRegistry& registry : ReportRegistries()) {
        // Exact equality, unlike the subsequence check in the previous test: run alone, the
        // diagnostic list gives each kind every one of its candidates, in order.
        EXPECT_EQ(DiagnosticAdditions(registry.kind), NamesIn(registry.operations)) << registry.kind;
        for (const std::string& name : NamesIn(registry.operations))
            EXPECT_EQ(std::string::npos, name.find("DISCOVER")) << registry.kind << " " << name;
    }
}

TEST_F(ReportOperationListsTest, TheExtraControllerListFindsBothOperationsPresent)
{
    // The extra controller list runs alone here, without the report list.
    enableExtraControllerOperations();
    const Names names = NamesIn(ListOf<Schema::ArrayController>());
    // A count of exactly one checks both that the name is present and that it was not added twice.
    EXPECT_EQ(1, std::count(names.begin(), names.end(), "OPERATION_DISCOVER_REMOTE_VOLUMES"));
    EXPECT_EQ(1, std::count(names.begin(), names.end(), "OPERATION_READ_ARRAY_CONTROLLER_BOOTABLE_STATUS"));
    // Only what registration enabled: the report list's additions are not there.
    EXPECT_EQ(0, std::count(names.begin(), names.end(), "OPERATION_WRITE_BMIC_COMMAND"));
}

} // namespace
