/*
 * Adds a "Workload Information" structure for one drive to a report node. It first runs the
 * drive's extra-info read operation. It then copies the power-on hours and the read and written
 * LBA counts as rows, and derives months of operation, terabytes moved and monthly and yearly
 * rates from those three texts. The anonymous helpers turn doubles into text and work out the
 * remaining SSD life. Rows go into the new structure in a fixed order, and the structure is
 * attached to the caller's node only after every row is in.
 */
#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "common/NumberParsing.h"
#include "core/DeviceOperation.h"
#include "core/OperationReturn.h"
#include "core/vocabulary/DiagnosticMod.h"
#include "core/vocabulary/DiagnosticModOperations.h"
#include "report/library/PropertyNodes.h"
#include "report/library/ReportGenerator.h"
#include "report/presenter/KRUPresenter.h"
#include "schema/vocabulary/PhysicalDriveNames.h"

// A drive's workload counters and the figures derived from them, as one report structure.
namespace YLMSDL_PRIVATE {

namespace {

using namespace Interface::DiagnosticMod::PhysicalDrive;

// 365 days of 24 hours. Months are derived as years times 12, so a month here is one twelfth of
// this.
const double HoursPerYear = 8760.0;
// Decimal terabytes, so 1,024,000,000,000 bytes reads as 1.024 TB.
const double BytesPerTerabyte = 1e12;
// Every LBA count is turned into bytes at 512 bytes per block, whatever block size the drive
// reports.
const std::uint64_t BytesPerBlock = 512;

// snprintf cuts anything past 511 characters and always ends the text with a terminator, so the
// returned string never runs past the buffer.
std::string Formatted(const char* format, double value)
{
    char text[512];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// SSD life is reported only by SAS and SATA solid-state drives.
std::string RemainingLife(Core::Device& drive)
{
    using Interface::StorageMod::PhysicalDrive::ATTR_NAME_INTERFACE;
    using Interface::StorageMod::PhysicalDrive::ATTR_VALUE_INTERFACE_SAS_SSD;
    using Interface::StorageMod::PhysicalDrive::ATTR_VALUE_INTERFACE_SATA_SSD;
    // Both tests must pass: the utilization attribute is present, and the interface is SAS SSD or
    // SATA SSD. A drive with the attribute but another interface still gets "Not Applicable".
    if (!drive.HasAttribute(ATTR_NAME_WLL_SSD_UTILIZATION) ||
        !(drive.HasAttributeValue(ATTR_NAME_INTERFACE, ATTR_VALUE_INTERFACE_SAS_SSD) ||
          drive.HasAttributeValue(ATTR_NAME_INTERFACE, ATTR_VALUE_INTERFACE_SATA_SSD)))
        return "Not Applicable";
    // Worked values: utilization "37.5" gives "62.50", and "120" gives "0.00" because of the clamp
    // below.
    const float used = toFloat(drive.GetAttributeString(ATTR_NAME_WLL_SSD_UTILIZATION));
    // A drive past its rated endurance reports more than 100% used; what remains is none.
    return Formatted("%01.2f", static_cast<double>(std::max(100.0f - used, 0.0f)));
}

} // namespace

// Produces nothing unless the extra-info operation succeeds and the drive then has a power-on
// hours attribute whose text is not exactly "0". That last check keeps a zero-hour drive from
// reaching the per-month division below.
void CReportGenerator::AddWorkloadInformation(Common::shared_ptr<Core::Device> device, PropertyPtr node)
{
    Core::OperationReturn result = device->PerformOperation(device->GetOperation(OPERATION_READ_PHYSICAL_DRIVE_EXTRA_INFO));
    if (!result.IsSuccess() || !device->HasAttribute(ATTR_NAME_WLL_POWER_ON_HOURS) ||
        device->GetAttributeString(ATTR_NAME_WLL_POWER_ON_HOURS) == "0")
        return;
    // The three texts are read once and used both as raw rows and as inputs to the derived
    // figures. Only the hours attribute is checked for presence.
    const std::string hoursText = device->GetAttributeString(ATTR_NAME_WLL_POWER_ON_HOURS);
    const std::string readText = device->GetAttributeString(ATTR_NAME_WLL_TOTAL_LBA_READ);
    const std::string writtenText = device->GetAttributeString(ATTR_NAME_WLL_TOTAL_LBA_WRITTEN);

    // The structure's element name comes from the presenter's display name for the structure
    // attribute, and its "id" labels this block in the report.
    PropertyPtr structure = NewNode(CKRUPresenter::GetDisplayName(Interface::DiagnosticMod::AttributeComposite::ATTR_NAME_STRUCTURE));
    structure->m_attributes["id"] = "Workload Information";
    AppendCharArrayRow(structure, "Power-on Hours", hoursText);
    AppendCharArrayRow(structure, "Total LBA Read", readText);
    AppendCharArrayRow(structure, "Total LBA Written", writtenText);

    // Example: 8760 hours gives 8760 / 8760 * 12 = 12 months.
    const double months = static_cast<double>(ToNumber<std::uint64_t>(hoursText)) / HoursPerYear * 12;
    const std::uint64_t readBytes = ToNumber<std::uint64_t>(readText) * BytesPerBlock;
    const std::uint64_t writtenBytes = ToNumber<std::uint64_t>(writtenText) * BytesPerBlock;
    const double terabytesRead = static_cast<double>(readBytes) / BytesPerTerabyte;
    const double terabytesWritten = static_cast<double>(writtenBytes) / BytesPerTerabyte;
    const double terabytesTotal = static_cast<double>(readBytes + writtenBytes) / BytesPerTerabyte;
    const double perMonth = terabytesTotal / months;

    // The rating row appears only when the attribute exists. A rating whose number parses as 0 is
    // shown as "None Available" instead of the raw text.
    if (device->HasAttribute(ATTR_NAME_WLL_MAX_RATED_TB_PER_YEAR)) {
        const std::string rating = device->GetAttributeString(ATTR_NAME_WLL_MAX_RATED_TB_PER_YEAR);
        AppendCharArrayRow(structure, "Workload Rating (TB/Yr)",
                           ToNumber<std::uint64_t>(rating) != 0 ? rating : std::string("None Available"));
    }
    // "%f" always prints six decimals, so 12 months shows as "12.000000".
    AppendCharArrayRow(structure, "Month(s) of Operation", Formatted("%f", months));
    AppendCharArrayRow(structure, "Total Bytes Read (TB)", Formatted("%f", terabytesRead));
    AppendCharArrayRow(structure, "Total Bytes Written (TB)", Formatted("%f", terabytesWritten));
    AppendCharArrayRow(structure, "Total Combined Read/Write Bytes (TB)", Formatted("%f", terabytesTotal));
    AppendCharArrayRow(structure, "Workload Rate (TB/Month)", Formatted("%f", perMonth));
    AppendCharArrayRow(structure, "Projected Rate (TB/Year)", Formatted("%f", perMonth * 12));
    // Always added, so non-SSD drives show "Not Applicable" rather than missing the row.
    AppendCharArrayRow(structure, "SSD Usage Remaining (%)", RemainingLife(*device));
    AppendChild(node, structure);
}

} // namespace YLMSDL_PRIVATE
