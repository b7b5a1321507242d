/*
 * Probes one candidate array controller and fills its address fields. An aacraid adapter is
 * reached through its aac node and the adapter information read there. A family controller is
 * reached through its own node, which gives the driver version, PCI location and VPD serial
 * number. A probe that answers gets its location set and its joined address appended to the list.
 */
#include "sysmod/discovery/ControllerProbe.h"

#include "common/DebugLog.h"
#include "sysmod/transport/AacPassThrough.h"
#include "sysmod/discovery/NodeCommands.h"
#include "sysmod/transport/OsNode.h"

#include <cstdio>

namespace {

namespace Address = DeviceAddress;


// The legacy driver's PCI information: bus, device and function, domain, board id.
struct LegacyPciInfo {
    // Passed by address to the PCI information request and read back field by field.
    std::uint8_t bus;
    std::uint8_t deviceFunction;
    std::uint16_t domain;
    std::uint32_t boardId;
};

void ReadLegacyInformation(OsNode& node, DeviceAddressFields& fields)
{
    std::uint32_t version = 0;
    // A failed request leaves its field as it was and does not fail the probe.
    if (NodeCommands::Ioctl(node, NodeCommands::TCISS_GETDRIVVER, &version)) {
        char text[32];
        // Three numbers are packed into bits 16 and up, bits 8 to 15 and bits 0 to 7; 0x00030A02
        // prints "3.10.2".
        std::snprintf(text, sizeof text, "%d.%d.%d", static_cast<int>(version >> 16),
                      static_cast<int>((version >> 8) & 0xFF), static_cast<int>(version & 0xFF));
        fields[Address::FIELD_DRIVER_VERSION] = text;
    }
    LegacyPciInfo pci = {};
    if (NodeCommands::Ioctl(node, NodeCommands::TCISS_GETPCIINFO, &pci)) {
        char text[16];
        // Domain, bus, device (the top five bits of deviceFunction) and function (its low three
        // bits), all in hex; domain 0, bus 0x3B and deviceFunction 0x10 give "00003B0200".
        std::snprintf(text, sizeof text, "%04X%02X%02X%02X", pci.domain, pci.bus, pci.deviceFunction >> 3,
                      pci.deviceFunction & 0x07);
        fields[Address::FIELD_PCI_LOCATION] = text;
    }
}

void ReadSerialNumber(OsNode& node, DeviceAddressFields& fields)
{
    std::uint8_t reply[96] = {};
    std::uint32_t status = 0;
    if (!NodeCommands::InquireVpdPage(node, NodeCommands::VPD_SERIAL_NUMBER, reply, &status)) {
        DebugLogPrintf(LOG_DISCOVERY, "SCSI Inquiry command failed. Code: %d. BaseID: %s. Node: %s",
                       static_cast<int>(status), fields[Address::FIELD_SYSFS_PATH].c_str(),
                       fields[Address::FIELD_NODE].c_str());
        return;
    }
    std::string serial;
    // The serial field is set only when a serial can be taken from the reply.
    if (NodeCommands::VpdSerialNumber(reply, serial))
        fields[Address::FIELD_SERIAL_NUMBER] = serial;
}

bool ProbeFamilyController(DeviceAddressFields& fields)
{
    OsNode node;
    if (!node.Open(fields, false)) {
        DebugLogPrintf(LOG_DISCOVERY, "Unable to open node for Veltra. BaseID: %s. Node: %s",
                       fields[Address::FIELD_SYSFS_PATH].c_str(), fields[Address::FIELD_NODE].c_str());
        return false;
    }
    ReadLegacyInformation(node, fields);
    ReadSerialNumber(node, fields);
    // Closed whatever the reads returned; only a failed open fails the probe.
    node.Close();
    return true;
}

bool ProbeAacraidController(DeviceAddressFields& fields)
{
    std::string node;
    if (!GetAACNodeName(fields[Address::FIELD_SYSFS_PATH], node))
        return false;
    // The node is stored before the adapter information is read, since that read takes the same
    // fields.
    fields[Address::FIELD_NODE] = node;
    return ReadAacAdapterInfo(fields);
}

} // namespace

namespace Interface {
namespace SysMod {
namespace Discovery {

bool ProbeArrayController(DeviceAddressFields& fields, Common::list<std::string>& controllers,
                          EnStorageAdapterType kind)
{
    // Set before probing and not cleared when the probe fails.
    fields[Address::FIELD_STATUS] = "OK";
    bool answered = false;
    if (kind == AacraidController)
        answered = ProbeAacraidController(fields);
    else if (kind == FamilyController)
        answered = ProbeFamilyController(fields);
    // Kinds other than the two are never probed and return false here.
    if (!answered)
        return false;
    fields[Address::FIELD_LOCATION] = "UNKNOWN";
    DebugLogPrintf(LOG_DISCOVERY, "Discovered Veltra Controller. BaseID: %s. Node: %s. Driver ID: %s",
                   fields[Address::FIELD_SYSFS_PATH].c_str(), fields[Address::FIELD_NODE].c_str(),
                   fields[Address::FIELD_DRIVER].c_str());
    // Only an answering controller is added, as its fields joined into one address.
    controllers.push_back(JoinDeviceAddress(fields));
    return true;
}

} // namespace Discovery
} // namespace SysMod
} // namespace Interface
