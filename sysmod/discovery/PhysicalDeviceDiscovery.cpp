/*
 * Turns an adapter record into records of the physical devices behind it.
 * DiscoverUnmaskedPhysicalDevices picks the LUN-report path for an array controller and the CSMI
 * path for any other adapter. DiscoverCISSPhysicalDevices reads the extended physical LUN report
 * through LunReport and has Classify sort each 24-byte entry. It builds each device record from
 * the adapter's path, node and access code plus the entry's own address.
 */
#include "sysmod/discovery/PhysicalDeviceDiscovery.h"

#include "common/DebugLog.h"
#include "common/HexText.h"
#include "sysmod/requests/DeviceAddress.h"
#include "sysmod/discovery/LunReport.h"

namespace {

namespace Address = DeviceAddress;

const std::uint8_t REPORT_PHYSICAL_LUNS = 0xC3;
const std::uint8_t EXTENDED_REPORT_WITH_TYPES = 0x02;

// What Classify yields for an entry: the kind text for the record, the code that picks the map
// list, and the device's number within the controller.
struct LunKind {
    const char* text;
    unsigned short code;
    unsigned short number;
};

// The kind and device number of a physical LUN entry; false for an entry that names no device
// of the controller's own numbering.
bool Classify(const std::uint8_t* entry, LunKind& kind)
{
    const std::uint8_t type = entry[16];
    // Type 7 is an external array controller. It is numbered by the entry's first byte and is
    // taken whatever byte 3 holds.
    if (type == 7) {
        kind = {Address::KIND_EXTERNAL_ARRAY_CONTROLLER, 7, entry[0]};
        return true;
    }
    // Any other entry with a low six bit of byte 3 set is skipped.
    if ((entry[3] & 0x3F) != 0)
        return false;
    // The number comes from byte 6 and the low six bits of byte 7, less 256. For example, byte 7 =
    // 0x01 and byte 6 = 0x05 give 256 + 5 - 256 = 5.
    kind.number = static_cast<unsigned short>((entry[7] & 0x3F) * 256 + entry[6] - 256);
    kind.code = type;
    kind.text = Address::KIND_UNKNOWN;
    // For types 1 and 2, bit 0 of byte 17 separates tape (code 1) from drive (code 0). Other types
    // keep their own type as the code, and types other than 5 and 6 stay KIND_UNKNOWN.
    if (type == 1 || type == 2) {
        const bool tape = (entry[17] & 0x01) != 0;
        kind.text = tape ? Address::KIND_TAPE_DRIVE : Address::KIND_PHYSICAL_DRIVE;
        kind.code = tape ? 1 : 0;
    } else if (type == 5) {
        kind.text = Address::KIND_EXPANDER;
    } else if (type == 6) {
        kind.text = Address::KIND_SEP;
    }
    return true;
}

} // namespace

int DiscoverUnmaskedPhysicalDevices(const std::string& adapterRecord, PhysicalDeviceMap& devices)
{
    devices.clear();
    DebugLogPrintf(LOG_DISCOVERY, "Entered DiscoverUnmaskedPhysicalDevices");
    // Only a record of the array controller kind takes the LUN-report path.
    const bool controller = Address::GetField(adapterRecord, Address::FIELD_KIND) == Address::KIND_ARRAY_CONTROLLER;
    const int count = controller ? Interface::SysMod::Discovery::DiscoverCISSPhysicalDevices(adapterRecord, devices)
                                 : DiscoverCSMIPhysicalDevices(adapterRecord, devices);
    DebugLogPrintf(LOG_DISCOVERY, "DiscoverUnmaskedPhysicalDevices discovered %d devices", count);
    return count;
}

namespace Interface {
namespace SysMod {
namespace Discovery {

int DiscoverCISSPhysicalDevices(const std::string& adapterRecord, PhysicalDeviceMap& devices)
{
    devices.clear();
    LunReport report;
    // A failed read or an empty report leaves the map empty and returns 0.
    if (!report.Read(adapterRecord, REPORT_PHYSICAL_LUNS, EXTENDED_REPORT_WITH_TYPES))
        return 0;
    DeviceAddressFields adapter;
    SplitDeviceAddress(adapterRecord, adapter);
    int count = 0;
    for (std::size_t i = 0; i < report.Count(); ++i) {
        const std::uint8_t* entry = report.Entry(i);
        LunKind kind;
        if (!Classify(entry, kind))
            continue;
        DeviceAddressFields record;
        // Each record reuses the adapter's sysfs path, node and access code, so the device is
        // reached through its controller.
        record[Address::FIELD_SYSFS_PATH] = adapter[Address::FIELD_SYSFS_PATH];
        record[Address::FIELD_NODE] = adapter[Address::FIELD_NODE];
        record[Address::FIELD_ACCESS_CODE] = adapter[Address::FIELD_ACCESS_CODE];
        // The device's address is the CISS form followed by the entry's first eight bytes as hex
        // text, and its parent is the adapter's own address.
        record[Address::FIELD_ADDRESS] = AddressForm::CISS + Common::toHexString(entry, 8, "");
        record[Address::FIELD_PARENT_ADDRESS] = adapter[Address::FIELD_ADDRESS];
        record[Address::FIELD_KIND] = kind.text;
        record[Address::FIELD_DEVICE_NUMBER] = std::to_string(kind.number);
        devices[kind.code].push_back(JoinDeviceAddress(record));
        // count matches the records appended, since entries Classify rejects are not counted.
        ++count;
    }
    return count;
}

// The record holds only the path, the node, access code "6", the bare CISS address form and the
// device number.
bool MakeControllerBmicAddress(const std::string& adapterRecord, unsigned short number, unsigned short,
                               Common::list<std::string>& records)
{
    DeviceAddressFields adapter;
    SplitDeviceAddress(adapterRecord, adapter);
    if (adapter[Address::FIELD_KIND] != Address::KIND_ARRAY_CONTROLLER)
        return false;
    DeviceAddressFields record;
    record[Address::FIELD_SYSFS_PATH] = adapter[Address::FIELD_SYSFS_PATH];
    record[Address::FIELD_NODE] = adapter[Address::FIELD_NODE];
    record[Address::FIELD_ACCESS_CODE] = "6";
    record[Address::FIELD_ADDRESS] = AddressForm::CISS;
    record[Address::FIELD_DEVICE_NUMBER] = std::to_string(number);
    records.push_back(JoinDeviceAddress(record));
    return true;
}

} // namespace Discovery
} // namespace SysMod
} // namespace Interface
