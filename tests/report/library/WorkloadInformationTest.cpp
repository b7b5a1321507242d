/*
 * Checks the workload rows that the report generator adds to a drive node from the drive's
 * workload counters. The workload helper builds a one-drive tree, offers an extra-info read that
 * succeeds or fails, runs AddWorkloadInformation on a fresh "Device" node and flattens each row
 * into "id=value (size)" text. The tests cover the derived figures, the rating and remaining-life
 * rows, the clamping of remaining life, and the cases where no structure is added.
 */
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "report/library/PropertyNodes.h"
#include "report/library/ReportGenerator.h"
#include "core/vocabulary/StorageMod.h"
#include "schema/vocabulary/PhysicalDriveNames.h"
#include "support/LibraryTree.h"

namespace {

using namespace LibraryTest;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace WL = Interface::DiagnosticMod::PhysicalDrive;

// The "Workload Information" rows of a drive with these attributes, as "id=value (size)";
// empty when no structure was added.
std::vector<std::string> workload(const std::map<std::string, std::string>& attributes, bool succeeds = true)
{
    LibraryTree tree;
    DevicePtr drive = tree.add(tree.root, PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, "drive", attributes);
    tree.offer(WL::OPERATION_READ_PHYSICAL_DRIVE_EXTRA_INFO, kindsOf({PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE}),
               [succeeds](Node&, ScriptedOperation&) {
                   return Core::OperationReturn(succeeds ? Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS
                                                         : Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_FAILURE);
               });
    tree.refresh();
    YLMSDL_PRIVATE::CReportGenerator generator;
    YLMSDL_PRIVATE::PropertyPtr node = YLMSDL_PRIVATE::NewNode("Device");
    generator.AddWorkloadInformation(drive, node);
    std::vector<std::string> rows;
    // Each child of the node must be a "Workload Information" structure, and the rows of all such
    // structures are gathered in order.
    for (YLMSDL_PRIVATE::PropertyIterator structure = node->ChildrenBegin(); structure != node->ChildrenEnd(); ++structure) {
        EXPECT_EQ("Workload Information", (*structure)->GetAttribute("id"));
        for (YLMSDL_PRIVATE::PropertyIterator row = (*structure)->ChildrenBegin(); row != (*structure)->ChildrenEnd(); ++row)
            rows.push_back((*row)->GetAttribute("id") + "=" + (*row)->GetAttribute("value") + " (" +
                           (*row)->GetAttribute("size") + ")");
    }
    return rows;
}

TEST(WorkloadInformationTest, FiguresDerivedFromTheCounters)
{
    // The size in brackets is the length of the value text, e.g. 9 for "12.000000". 8760 hours
    // give 12.000000 months, i.e. 730 hours a month. 2,000,000,000 LBAs read at 512 bytes each are
    // 1.024×10^12 bytes, shown as 1.024000 TB, and the writes give 0.512000. Their sum, 1.536000,
    // over 12 months is 0.128000 a month and 1.536000 a year.
    const std::vector<std::string> expected = {
        "Power-on Hours=8760 (4)",
        "Total LBA Read=2000000000 (10)",
        "Total LBA Written=1000000000 (10)",
        "Month(s) of Operation=12.000000 (9)",
        "Total Bytes Read (TB)=1.024000 (8)",
        "Total Bytes Written (TB)=0.512000 (8)",
        "Total Combined Read/Write Bytes (TB)=1.536000 (8)",
        "Workload Rate (TB/Month)=0.128000 (8)",
        "Projected Rate (TB/Year)=1.536000 (8)",
        "SSD Usage Remaining (%)=Not Applicable (14)",
    };
    EXPECT_EQ(expected, workload({{WL::ATTR_NAME_WLL_POWER_ON_HOURS, "8760"},
                                  {WL::ATTR_NAME_WLL_TOTAL_LBA_READ, "2000000000"},
                                  {WL::ATTR_NAME_WLL_TOTAL_LBA_WRITTEN, "1000000000"}}));
}

TEST(WorkloadInformationTest, RatingAndRemainingLifeRows)
{
    const struct {
        const char* what;
        std::map<std::string, std::string> attributes;
        std::string rating;
        std::string remaining;
    } rows[] = {
        {"rating 0", {{WL::ATTR_NAME_WLL_MAX_RATED_TB_PER_YEAR, "0"}}, "Workload Rating (TB/Yr)=None Available (14)", ""},
        {"rating 400", {{WL::ATTR_NAME_WLL_MAX_RATED_TB_PER_YEAR, "400"}}, "Workload Rating (TB/Yr)=400 (3)", ""},
        {"SAS SSD used 12",
         {{WL::ATTR_NAME_WLL_SSD_UTILIZATION, "12"}, {PD::ATTR_NAME_INTERFACE, PD::ATTR_VALUE_INTERFACE_SAS_SSD}},
         "",
         "SSD Usage Remaining (%)=88.00 (5)"},
        {"NVMe used 12",
         {{WL::ATTR_NAME_WLL_SSD_UTILIZATION, "12"}, {PD::ATTR_NAME_INTERFACE, PD::ATTR_VALUE_INTERFACE_NVME}},
         "",
         "SSD Usage Remaining (%)=Not Applicable (14)"},
    };
    // Power-on hours are added to every case so that a structure is made. With a rating present
    // the rows grow from 10 to 11, and the rating sits at index 3, after the three counters.
    for (const auto& row : rows) {
        std::map<std::string, std::string> attributes = row.attributes;
        attributes[WL::ATTR_NAME_WLL_POWER_ON_HOURS] = "100";
        const std::vector<std::string> shown = workload(attributes);
        ASSERT_GE(shown.size(), 10u) << row.what;
        if (!row.rating.empty()) {
            EXPECT_EQ(11u, shown.size()) << row.what;
            EXPECT_EQ(row.rating, shown[3]) << row.what;
        }
        if (!row.remaining.empty()) {
            // For a SAS SSD the remaining life is 100 minus the usage, 88.00 for 12; an NVMe drive
            // with the same usage shows "Not Applicable".
            EXPECT_EQ(row.remaining, shown.back()) << row.what;
        }
    }
}

TEST(WorkloadInformationTest, RemainingLifeIsNeverBelowNone)
{
    const struct {
        const char* used;
        const char* remaining;
    } rows[] = {
        {"0.000000", "100.00 (6)"},
        {"100.000000", "0.00 (4)"},
        // Past the rated endurance nothing remains, however far past.
        {"101.000000", "0.00 (4)"},
        {"500.000000", "0.00 (4)"},
        // The workload log's 16-bit count of hundredths at its largest.
        {"655.350000", "0.00 (4)"},
    };
    // Remaining life is 100 minus the usage with two decimals, held at 0.00 for any usage of 100
    // or more.
    for (const auto& row : rows) {
        const std::vector<std::string> shown =
            workload({{WL::ATTR_NAME_WLL_POWER_ON_HOURS, "100"},
                      {WL::ATTR_NAME_WLL_SSD_UTILIZATION, row.used},
                      {PD::ATTR_NAME_INTERFACE, PD::ATTR_VALUE_INTERFACE_SAS_SSD}});
        ASSERT_FALSE(shown.empty()) << row.used;
        EXPECT_EQ(std::string("SSD Usage Remaining (%)=") + row.remaining, shown.back()) << row.used;
    }
}

TEST(WorkloadInformationTest, NoStructureWithoutPowerOnHours)
{
    // No structure is made for zero hours, for absent hours, or when the extra-info read fails
    // even with 10 hours. Only the exact text "0" counts as zero, so "00" still yields all ten
    // rows.
    EXPECT_TRUE(workload({{WL::ATTR_NAME_WLL_POWER_ON_HOURS, "0"}}).empty());
    EXPECT_TRUE(workload({}).empty());
    EXPECT_TRUE(workload({{WL::ATTR_NAME_WLL_POWER_ON_HOURS, "10"}}, false).empty());
    EXPECT_EQ(10u, workload({{WL::ATTR_NAME_WLL_POWER_ON_HOURS, "00"}}).size());
}

} // namespace
