/*
 * Fills diagnostic output for three device kinds from their discovery attributes rather than from
 * controller replies. Each visit opens a DiagnosticVisitFrame with the device and its type value,
 * then adds one named pseudo-structure under the frame's root. It copies attributes into that
 * structure as members in table order and returns the frame's result. The drive visit may also
 * dump a wear gauge. The external controller visit dumps drive status before its info structure.
 */
#include "operations/diagnostics/engine/ReadDeviceDiagnosticInfo.h"

#include "operations/diagnostics/visits/VisitFrame.h"
#include "schema/ExternalArrayController.h"
#include "schema/HostBusAdapter.h"
#include "schema/NonVeltraPhysicalDrive.h"
#include "schema/vocabulary/ExternalArrayControllerNames.h"
#include "schema/vocabulary/HostBusAdapterNames.h"
#include "schema/vocabulary/PhysicalDriveNames.h"

#include <cstring>

// Devices for which no controller record exists, or whose discovery holds what matters: their
// attributes, copied into pseudo-structures.
namespace Operations {

namespace {

namespace SM = Interface::StorageMod;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace EAC = Interface::StorageMod::ExternalArrayController;
namespace HBA = Interface::StorageMod::HostBusAdapter;

// Pairs the member name written into the structure with the device attribute whose value fills it.
struct MemberRow {
    const char* member;
    const char* attribute;
};

// Stripped from the front of the drive's interface value so that only the distinguishing part is
// shown.
const char* const INTERFACE_PREFIX = "ATTR_VALUE_INTERFACE_";

// The attributes that drive discovery and the extended information publish, by their texts.
const MemberRow DRIVE_INFO[] = {
    {"WWID", "ATTR_NAME_WWID"},
    {"DriveModel", PD::ATTR_NAME_DRIVE_MODEL},
    {"SerialNumber", PD::ATTR_NAME_SERIAL_NUMBER},
    {"FirmwareRevision", "ATTR_NAME_FIRMWARE_REVISION"},
    {"TotalBlocks", PD::ATTR_NAME_TOTAL_BLOCKS},
    {"MarketingBlocks", "ATTR_NAME_MARKETING_BLOCKS"},
    {"CurrentTemperature", "ATTR_NAME_CURRENT_TEMPERATURE"},
    {"SupportedLogPageList", "ATTR_NAME_EXINFO_SUPPORTED_LOG_PAGE_LIST"},
};
const MemberRow EXTERNAL_CONTROLLER_INFO[] = {
    {"VendorID", EAC::ATTR_NAME_VENDOR_ID},
    {"ProductID", EAC::ATTR_NAME_PRODUCT_ID},
    {"FirmwareRevision", EAC::ATTR_NAME_FIRMWARE_REVISION},
    {"ControllerPort", EAC::ATTR_NAME_CONTROLLER_PORT},
    {"WWID", EAC::ATTR_NAME_WWID},
    {"ActivePort", EAC::ATTR_NAME_ACTIVE_PORT},
    {"TBMAddress", EAC::ATTR_NAME_TBM_ADDRESS},
    {"EnclosureAddress", EAC::ATTR_NAME_ENCLOSURE_ADDRESS},
};
// Discovery publishes these three under the texts of the controller and enclosure names.
const MemberRow ADAPTER_INFO[] = {
    {"SerialNumber", "ATTR_NAME_SERIAL_NUMBER"},
    {"FirmwareVersion", "ATTR_NAME_FIRMWARE_VERSION"},
    {"OptionROMVersion", "ATTR_NAME_OPTION_ROM_VERSION"},
    {"PCIBus", HBA::ATTR_NAME_PCI_BUS},
    {"PCIDevice", HBA::ATTR_NAME_PCI_DEVICE},
    {"PCIFunction", HBA::ATTR_NAME_PCI_FUNCTION},
    {"PCISubsystemID", HBA::ATTR_NAME_SUBSYSTEM_ID},
};
// Display labels for known adapter type values. adapterLabel passes any other type through
// unchanged.
const struct {
    const char* type;
    const char* label;
} ADAPTER_LABELS[] = {
    {HBA::ATTR_VALUE_ADAPTER_TYPE_CSMI_HBA, "QV SAS HBA"},
    {HBA::ATTR_VALUE_ADAPTER_TYPE_GENERIC_HBA, "Generic HBA"},
    {HBA::ATTR_VALUE_ADAPTER_TYPE_NVME, "NVMe"},
};

// N is deduced from the array, so each table is walked whole and its rows become members in their
// listed order.
template <std::size_t N>
void addMembers(ReadDeviceDiagnosticInfo::NodePtr& structure, Core::Device& device, const MemberRow (&rows)[N])
{
    for (const MemberRow& row : rows)
        ReadDeviceDiagnosticInfo::addAttributeMember(structure, device, row.attribute, row.member);
}

// The interface value's text after the prefix every value shares; a text without it whole.
std::string interfaceText(const std::string& value)
{
    const std::size_t prefix = std::strlen(INTERFACE_PREFIX);
    // For "ATTR_VALUE_INTERFACE_X" this gives "X". A value shorter than the prefix compares
    // unequal rather than throwing, because start position 0 is always in range, and it is
    // returned whole.
    return value.compare(0, prefix, INTERFACE_PREFIX) == 0 ? value.substr(prefix) : value;
}

std::string adapterLabel(const std::string& type)
{
    for (const auto& row : ADAPTER_LABELS)
        if (type == row.type)
            return row.label;
    return type;
}

} // namespace

Core::OperationReturn ReadDeviceDiagnosticInfo::visit(Schema::NonVeltraPhysicalDrive& drive)
{
    DiagnosticVisitFrame frame(drive, SM::NonVeltraPhysicalDrive::ATTR_VALUE_TYPE_NON_VELTRA_PHYSICAL_DRIVE);
    NodePtr info = addPseudoStructure(frame.root, "PHYSICAL_DRIVE_INFO");
    // Interface is checked first and added before the table members, so it leads the structure
    // when present.
    if (drive.HasAttribute(PD::ATTR_NAME_INTERFACE))
        addTextMember(info, "Interface", interfaceText(drive.GetAttributeString(PD::ATTR_NAME_INTERFACE)));
    addMembers(info, drive, DRIVE_INFO);
    // The wear gauge is dumped at most once, because the loop stops at the first of the three
    // interface values the drive has.
    for (const char* value : {PD::ATTR_VALUE_INTERFACE_SAS_SSD, PD::ATTR_VALUE_INTERFACE_SATA_SSD,
                              PD::ATTR_VALUE_INTERFACE_NVME})
        if (drive.HasAttributeValue(PD::ATTR_NAME_INTERFACE, value)) {
            dumpWearGauge(drive, frame.root);
            break;
        }
    return frame.result;
}

Core::OperationReturn ReadDeviceDiagnosticInfo::visit(Schema::ExternalArrayController& controller)
{
    DiagnosticVisitFrame frame(controller, EAC::ATTR_VALUE_TYPE_EXTERNAL_ARRAY_CONTROLLER);
    // The number lives on this stack frame, so its address stays valid only through the call
    // below. Status is dumped straight under the root before DEVICE_INFO is added, so it comes
    // first.
    const std::uint16_t number = controller.GetDeviceNumber();
    dumpPhysicalDriveStatus(controller, frame.root, &number);
    NodePtr info = addPseudoStructure(frame.root, "DEVICE_INFO");
    addMembers(info, controller, EXTERNAL_CONTROLLER_INFO);
    return frame.result;
}

Core::OperationReturn ReadDeviceDiagnosticInfo::visit(Schema::HostBusAdapter& adapter)
{
    DiagnosticVisitFrame frame(adapter, HBA::ATTR_VALUE_TYPE_HBA);
    NodePtr info = addPseudoStructure(frame.root, "HOST_BUS_ADAPTER_INFO");
    // MarketingName and the adapter type label lead the structure, followed by the table's
    // members.
    addAttributeMember(info, adapter, HBA::ATTR_NAME_MARKETING_NAME, "MarketingName");
    addTextMember(info, "AdapterType", adapterLabel(adapter.GetAttributeString(HBA::ATTR_NAME_ADAPTER_TYPE)));
    addMembers(info, adapter, ADAPTER_INFO);
    return frame.result;
}

} // namespace Operations
