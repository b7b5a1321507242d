/*
 * Builds diagnostic pseudo-structures from a device's attribute text, through DiagnosticTree. Each
 * member is a "char []" node whose size is the length of its text. Most gauge values share a
 * fixed-length prefix that GaugeRow cuts off before the text is stored. dumpWearGauge always
 * records Status (when present) and Supported, and adds the remaining rows only when Supported is
 * exactly "TRUE". Members are added only for attributes the drive has.
 */
#include "operations/diagnostics/dumpers/DumpSupport.h"

#include "core/Device.h"
#include "core/vocabulary/DiagnosticModOperations.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "schema/vocabulary/PhysicalDriveNames.h"

// Structures made of a device's attributes instead of a controller reply.
namespace Operations {

namespace {

namespace Tree = Interface::DiagnosticMod::AttributeComposite;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace NV = Interface::StorageMod::NonVeltraPhysicalDrive;

// One member of the wear gauge: the attribute's text with the prefix that every value of the
// attribute shares cut off (nothing cut for prefix 0).
struct GaugeRow {
    const char* member;
    const char* attribute;
    // Number of leading characters cut from the attribute's text before it is stored.
    std::size_t prefix;
};

const GaugeRow LOG_FULL = {"LogFull", PD::ATTR_NAME_EXINFO_LOG_FULL, 27};
const GaugeRow USAGE[] = {
    {"Utilization", PD::ATTR_NAME_EXINFO_SSD_UTILIZATION, 0},
    {"PowerOnHours", PD::ATTR_NAME_EXINFO_POWER_ON_HOURS, 0},
    {"PowerCycles", PD::ATTR_NAME_EXINFO_POWER_CYCLES, 0},
};
const GaugeRow SMART_TRIP = {"HasSmartTripSSDWearout", PD::ATTR_NAME_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT, 45};
const GaugeRow WEAROUT[] = {
    {"RemainingDaysUntilWearout", PD::ATTR_NAME_EXINFO_SSD_REMAINING_DAYS_UNTIL_WEAROUT, 0},
    {"Has56DayWarning", PD::ATTR_NAME_EXINFO_HAS_56DAY_WARNING, 36},
    {"HasUtilizationWarning", PD::ATTR_NAME_EXINFO_HAS_UTILIZATION_WARNING, 42},
};
const GaugeRow HEALTH_WARNINGS[] = {
    {"HasAvailableSpareSpaceBelowThresholdWarning", NV::ATTR_NAME_WARNING_AVAILABLE_SPARE_SPACE_BELOW_THRESHOLD, 57},
    {"HasTemperatureExceededCriticalThresholdWarning", NV::ATTR_NAME_WARNING_TEMPERATURE_EXCEEDED_CRITICAL_THRESHOLD, 59},
    {"HasDeviceReliabilityWarning", NV::ATTR_NAME_WARNING_DEVICE_RELIABILITY_DEGRADED, 47},
    {"HasMediaInReadOnlyModeWarning", NV::ATTR_NAME_WARNING_MEDIA_IN_READ_ONLY_MODE, 43},
    {"HasVolatileMemoryBackupDeviceFailedWarning", NV::ATTR_NAME_WARNING_VOLATILE_MEMORY_BACKUP_DEVICE_FAILED, 56},
};

const std::size_t STATUS_PREFIX = 18;
const std::size_t SUPPORTED_PREFIX = 28;

// The text after the prefix; a text no longer than the prefix is taken whole, so that an
// unexpected value still shows.
std::string withoutPrefix(const std::string& text, std::size_t prefix)
{
    // For example, a 30-character value with prefix 27 keeps its last 3 characters. A 20-character
    // value with prefix 27 is kept whole.
    return text.size() > prefix ? text.substr(prefix) : text;
}

void addText(DiagnosticTree::NodePtr structure, const char* name, const std::string& text)
{
    ReadDeviceDiagnosticInfo::addTextMember(structure, name, text);
}

void addRow(const DiagnosticTree::NodePtr& structure, Core::Device& drive, const GaugeRow& row)
{
    if (drive.HasAttribute(row.attribute))
        addText(structure, row.member, withoutPrefix(drive.GetAttributeString(row.attribute), row.prefix));
}

template <std::size_t N>
void addRows(const DiagnosticTree::NodePtr& structure, Core::Device& drive, const GaugeRow (&rows)[N])
{
    for (const GaugeRow& row : rows)
        addRow(structure, drive, row);
}

} // namespace

ReadDeviceDiagnosticInfo::NodePtr ReadDeviceDiagnosticInfo::addPseudoStructure(NodePtr& parent, const char* name)
{
    return DiagnosticTree::addStructure(parent, name);
}

void ReadDeviceDiagnosticInfo::addTextMember(NodePtr& structure, const char* name, const std::string& text)
{
    // The member's declared size is the text's length in characters, so an empty text gives size
    // 0.
    DiagnosticTree::addNode(structure, Tree::ATTR_NAME_MEMBER,
                            DiagnosticTree::memberMap("char []", Core::AttributeValue(static_cast<unsigned int>(text.size())),
                                                      name, text));
}

void ReadDeviceDiagnosticInfo::addAttributeMember(NodePtr& structure, Core::AttributeSource& device,
                                                  const char* attribute, const char* name)
{
    if (device.HasAttribute(attribute))
        addTextMember(structure, name, device.GetAttributeString(attribute));
}

void ReadDeviceDiagnosticInfo::dumpWearGauge(Core::Device& drive, NodePtr parent)
{
    const NodePtr structure = DiagnosticTree::addStructure(parent, "PLUMEX_WEAR_GAUGE");
    if (drive.HasAttribute(Tree::ATTR_NAME_STATUS))
        addText(structure, "Status", withoutPrefix(drive.GetAttributeString(Tree::ATTR_NAME_STATUS), STATUS_PREFIX));
    // A drive without the attribute is shown as "FALSE". With the attribute, its text after 28
    // characters is used.
    const std::string supported = drive.HasAttribute(PD::ATTR_NAME_EXINFO_SUPPORTED)
                                      ? withoutPrefix(drive.GetAttributeString(PD::ATTR_NAME_EXINFO_SUPPORTED), SUPPORTED_PREFIX)
                                      : std::string("FALSE");
    addText(structure, "Supported", supported);
    // Only the exact text "TRUE" goes on to the other rows; any other text ends the structure
    // after Supported.
    if (supported != "TRUE")
        return;
    addRow(structure, drive, LOG_FULL);
    addRows(structure, drive, USAGE);
    addRow(structure, drive, SMART_TRIP);
    // The wearout rows are left out when the smart-trip attribute holds its TRUE value, and are
    // added when it is absent or holds any other value.
    if (!drive.HasAttributeValue(PD::ATTR_NAME_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT,
                                 PD::ATTR_VALUE_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT_TRUE))
        addRows(structure, drive, WEAROUT);
    addRows(structure, drive, HEALTH_WARNINGS);
}

void ReadDeviceDiagnosticInfo::dumpTotalBoardPower(Core::Device& controller, NodePtr parent)
{
    // The structure is added even when the controller lacks the power attribute; it then has no
    // members.
    const NodePtr structure = DiagnosticTree::addStructure(parent, "TOTAL_BOARD_POWER");
    const char* const power = Interface::StorageMod::ArrayController::ATTR_NAME_POWER_CONSUMPTION;
    if (controller.HasAttribute(power))
        addText(structure, "PowerConsumption", controller.GetAttributeString(power));
}

} // namespace Operations
