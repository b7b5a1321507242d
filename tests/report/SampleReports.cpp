/*
 * Builds two fixed report trees through NewReport, so each call installs its root as the factory's
 * current root and releases the previous tree unless a caller still holds it. Header adds a
 * top-level MetaProperty and Property adds one under any parent, both as id and value pairs.
 * Devices carry id, marketingName and deviceType; sections are MetaStructure nodes, tables are
 * MetaPropertyStructure nodes whose rows are MetaStructure children, and messages sit under an
 * Errors node.
 */
#include "SampleReports.h"

#include "ReportTestSupport.h"

namespace ReportTest {

using YLMSDL_PRIVATE::PropertyPtr;

namespace {

void Header(const PropertyPtr& root, const char* id, const char* value)
{
    Add(root, Node("MetaProperty", {{"id", id}, {"value", value}}));
}

void Property(const PropertyPtr& parent, const char* id, const std::string& value)
{
    Add(parent, Node("MetaProperty", {{"id", id}, {"value", value}}));
}

}  // namespace

PropertyPtr SampleKRUReport()
{
    // The drive id appends a suffix to the controller id, so it starts with its controller's id.
    const std::string controllerId = "AC:5F1C0A0DABCD1234";
    const std::string controllerName = "Veltra Controller in Slot 0";
    const std::string driveId = controllerId + ",PD:1I:1:1";
    const std::string driveName = "Physical Drive 1I:1:1";

    PropertyPtr root = NewReport("KRUReport");
    Header(root, "KRU Version", "2.40.13.0");
    Header(root, "Time Generated", "Monday, March 4, 2024 10:15:30 AM");

    PropertyPtr controller = Add(root, Node("Device", {{"id", controllerId},
                                                       {"marketingName", controllerName},
                                                       {"deviceType", "ArrayController"}}));
    PropertyPtr errors = Add(controller, Node("Errors"));
    // Both messages sit under the controller's Errors node, but the second names the drive by its
    // id and marketingName.
    Add(errors, Node("Message", {{"id", controllerId}, {"marketingName", controllerName}, {"severity", "Warning"},
                                 {"message", "The cache module backup power source is charging."}}));
    Add(errors, Node("Message", {{"id", driveId}, {"marketingName", driveName}, {"severity", "Critical"},
                                 {"message", "Physical drive has failed."}}));

    // The variation attribute follows the id in built paths, as "Identify Controller (2)".
    PropertyPtr identify = Add(controller, Node("MetaStructure", {{"id", "Identify Controller"}, {"variation", "2"}}));
    Add(identify, Node("MetaProperty", {{"id", "Firmware Version"}, {"value", "1.98"}, {"size", "4"}, {"type", "string"}}));
    // Value and metaValue together render as "Enabled (0x0001)"; the next property has no value
    // and renders as "empty".
    Add(identify, Node("MetaProperty", {{"id", "Controller Flags"}, {"value", "0x0001"}, {"metaValue", "Enabled"}}));
    Add(identify, Node("MetaProperty", {{"id", "Reserved Field"}}));
    // A value long enough to need wrapping in text output.
    Property(identify, "Supported Features",
             "Online RAID level migration, online stripe size migration, online capacity expansion, logical drive "
             "extension, surface analysis, split mirror, heal, rapid parity initialization and predictive spare "
             "activation");
    // Each table row is its own MetaStructure, and rows need not share the same property ids: the
    // second has Connector where the first has Port Name.
    PropertyPtr ports = Add(identify, Node("MetaPropertyStructure", {{"id", "Port Table"}}));
    PropertyPtr row0 = Add(ports, Node("MetaStructure", {{"id", "Row 0"}}));
    Property(row0, "Index", "0");
    Property(row0, "Port Name", "1I");
    PropertyPtr row1 = Add(ports, Node("MetaStructure", {{"id", "Row 1"}}));
    Property(row1, "Index", "1");
    Property(row1, "Connector", "Internal SAS");

    PropertyPtr ris = Add(controller, Node("MetaStructure", {{"id", "RIS Data"}}));
    Property(ris, "RIS Hex Dump", "00 01 02 03");

    PropertyPtr drive = Add(controller, Node("Device", {{"id", driveId},
                                                        {"marketingName", driveName},
                                                        {"deviceType", "PhysicalDrive"}}));
    // The drive's Errors node is empty, so it has no messages to list.
    Add(drive, Node("Errors"));
    PropertyPtr status = Add(drive, Node("MetaStructure", {{"id", "Physical Drive Status"}}));
    Property(status, "Drive Model", "VL0480SAS1");
    // Unlike the port table, this table node carries its own value and metaValue.
    PropertyPtr errorLog = Add(status, Node("MetaPropertyStructure", {{"id", "Error Log"}, {"value", "1"},
                                                                      {"metaValue", "One entry"}}));
    PropertyPtr entry = Add(errorLog, Node("MetaStructure", {{"id", "Entry 0"}}));
    Property(entry, "Sense Key", "0x03");
    Property(entry, "ASC/ASCQ", "0x11/0x00");

    // The adapter is a sibling of the controller under the root and holds only an empty Errors
    // node.
    PropertyPtr hba = Add(root, Node("Device", {{"id", "HBA:0000:03:00.0"},
                                                {"marketingName", "Veltra HBA 200 in Slot 3"},
                                                {"deviceType", "HBA"}}));
    Add(hba, Node("Errors"));
    return root;
}

namespace {

// Adds one wear-gauge section with nine properties; six come from the arguments and Supported, Log
// Full and Power On Hours are fixed.
void WearGauge(const PropertyPtr& drive, const char* status, const char* utilization, const char* days,
               const char* wearout, const char* warning56, const char* utilizationWarning)
{
    PropertyPtr gauge = Add(drive, Node("MetaStructure", {{"id", "Plumex Wear Gauge"}}));
    Property(gauge, "Status", status);
    Property(gauge, "Supported", "TRUE");
    Property(gauge, "Log Full", "FALSE");
    Property(gauge, "Utilization", utilization);
    Property(gauge, "Power On Hours", "8760");
    Property(gauge, "Remaining Days Until Wearout", days);
    Property(gauge, "Has Smart Trip SSD Wearout", wearout);
    Property(gauge, "Has 56 Day Warning", warning56);
    Property(gauge, "Has Utilization Warning", utilizationWarning);
}

}  // namespace

PropertyPtr SampleWearGaugeReport()
{
    PropertyPtr root = NewReport("PlumexWearGaugeReport");
    Header(root, "KRU Version", "2.40.13.0");
    Header(root, "Time Generated", "Monday, March 4, 2024 10:15:30 AM");
    Header(root, "Diagnostic Module Version", "10.4.1.0");

    const std::string controllerId = "AC:5F1C0A0DABCD1234";
    PropertyPtr controller = Add(root, Node("Device", {{"id", controllerId},
                                                       {"marketingName", "Veltra Controller in Slot 0"},
                                                       {"deviceType", "ArrayController"}}));
    Add(controller, Node("Errors"));
    PropertyPtr identify = Add(controller, Node("MetaStructure", {{"id", "Identify Controller"}}));
    Property(identify, "Even More Controller Flags", "0x00004000");

    // Each solid-state drive is a Device under the controller with a port attribute, and its
    // wear-gauge section is added before its status section.
    PropertyPtr sas = Add(controller, Node("Device", {{"id", controllerId + ",PD:1I:1:1"},
                                                      {"marketingName", "Solid State SAS Drive 1I:1:1"},
                                                      {"deviceType", "PhysicalDrive"},
                                                      {"port", "1I"}}));
    WearGauge(sas, "OK", "12.5", "1500", "FALSE", "FALSE", "NONE");
    PropertyPtr sasStatus = Add(sas, Node("MetaStructure", {{"id", "Physical Drive Status"}}));
    Property(sasStatus, "Device Type", "0x02");
    Property(sasStatus, "Drive Model", "VL0480SSD2");
    Property(sasStatus, "Total Blocks", "937703088");
    Property(sasStatus, "Physical Box", "1");
    Property(sasStatus, "Physical Bay", "1");
    Property(sasStatus, "Drive Serial Number", "ZQ7T0K500123");
    Property(sasStatus, "Drive Firmware Revision", "VT07");
    Property(sasStatus, "Current Temperature", "31");
    Property(sasStatus, "Maximum Temperature", "45");
    // A section with no properties at all.
    Add(sas, Node("MetaStructure", {{"id", "Workload Information"}}));

    PropertyPtr sata = Add(controller, Node("Device", {{"id", controllerId + ",PD:1I:1:2"},
                                                       {"marketingName", "Solid State SATA Drive 1I:1:2"},
                                                       {"deviceType", "PhysicalDrive"},
                                                       {"port", "1I"}}));
    // High utilization, few remaining days and both warnings set, in contrast with the first
    // drive's values.
    WearGauge(sata, "OK", "97.5", "40", "FALSE", "TRUE", "5PERCENT");
    PropertyPtr sataStatus = Add(sata, Node("MetaStructure", {{"id", "Physical Drive Status"}}));
    Property(sataStatus, "Device Type", "0x01");
    Property(sataStatus, "Total Blocks", "234441648");
    PropertyPtr bad = Add(sataStatus, Node("MetaPropertyStructure", {{"id", "Bad Blocks"}}));
    PropertyPtr badRow = Add(bad, Node("MetaStructure", {{"id", "Row 0"}}));
    Property(badRow, "LBA", "0x1000");

    // This drive hangs from the root, not from the controller, and has a Physical Drive Info
    // section instead of a status section.
    PropertyPtr nvme = Add(root, Node("Device", {{"id", "NONVTPD:/dev/nvme0n1"},
                                                 {"marketingName", "NVMe SSD /dev/nvme0n1"},
                                                 {"deviceType", "NonVeltraPhysicalDrive"}}));
    WearGauge(nvme, "OK", "3", "900", "FALSE", "FALSE", "NONE");
    PropertyPtr info = Add(nvme, Node("MetaStructure", {{"id", "Physical Drive Info"}}));
    Property(info, "Interface", "NVME");
    Property(info, "Serial Number", "PHLJ912345");
    Property(info, "Firmware Revision", "VDV10131");
    PropertyPtr namespaces = Add(info, Node("MetaPropertyStructure", {{"id", "Namespaces"}}));
    PropertyPtr first = Add(namespaces, Node("MetaStructure", {{"id", "Row 0"}}));
    Property(first, "NSID", "1");
    Property(first, "Size", "1000204886016");
    PropertyPtr second = Add(namespaces, Node("MetaStructure", {{"id", "Row 1"}}));
    Property(second, "NSID", "2");
    // The NSID id appears twice in this row; each Property call adds a separate child node, so
    // both stay.
    Property(second, "NSID", "3");
    return root;
}

}  // namespace ReportTest
