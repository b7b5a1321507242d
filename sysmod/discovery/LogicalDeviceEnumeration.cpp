/*
 * Builds logical-device records for a controller. DiscoverBMICLogicalDrives adds one numbered
 * local drive. DiscoverCISSLogicalDevices reads a LUN report and splits its entries into external
 * devices and local ones keyed by number. Each record takes the controller's sysfs path and node
 * and names the controller's address as its parent.
 */
#include "sysmod/discovery/LogicalDeviceEnumeration.h"

#include "common/HexText.h"
#include "sysmod/requests/DeviceAddress.h"
#include "sysmod/discovery/LunReport.h"

#include <algorithm>

namespace {

namespace Address = DeviceAddress;

const std::uint8_t REPORT_LOGICAL_LUNS = 0xC2;
const std::uint8_t REPORT_LOGICAL_LUNS_AACRAID = 0xC4;
const std::uint8_t EXTENDED_REPORT = 1;
// Controllers that give an external device's identifier in 4-byte groups of the other order.
const char* const REVERSED_IDENTIFIER_CONTROLLER = "103C323D";

DeviceAddressFields FromController(const DeviceAddressFields& controller)
{
    DeviceAddressFields record;
    record[Address::FIELD_SYSFS_PATH] = controller[Address::FIELD_SYSFS_PATH];
    record[Address::FIELD_NODE] = controller[Address::FIELD_NODE];
    record[Address::FIELD_PARENT_ADDRESS] = controller[Address::FIELD_ADDRESS];
    return record;
}

std::string Identifier(const std::uint8_t* entry, bool reversed)
{
    std::uint8_t identifier[16];
    std::copy(entry + 8, entry + 24, identifier);
    if (reversed) {
        // Each 4-byte group is reversed in place: 01 02 03 04 becomes 04 03 02 01.
        for (std::uint8_t* group = identifier; group < identifier + 16; group += 4)
            std::reverse(group, group + 4);
    }
    return Common::toHexString(identifier, sizeof identifier, "");
}

} // namespace

namespace Interface {
namespace SysMod {
namespace Discovery {

bool DiscoverBMICLogicalDrives(const std::string& controllerRecord, unsigned short number,
                               Common::map<unsigned short, std::string>& local)
{
    // An existing number is left alone and false is returned, so a record already in the map is
    // not replaced.
    if (local.find(number) != local.end())
        return false;
    DeviceAddressFields controller;
    SplitDeviceAddress(controllerRecord, controller);
    DeviceAddressFields record = FromController(controller);
    record[Address::FIELD_DEVICE_NUMBER] = std::to_string(number);
    record[Address::FIELD_ACCESS_CODE] = "4";
    record[Address::FIELD_ADDRESS] = AddressForm::BMIC + std::to_string(number);
    record[Address::FIELD_KIND] = Address::KIND_LOCAL_LOGICAL_DRIVE;
    local[number] = JoinDeviceAddress(record);
    return true;
}

unsigned DiscoverCISSLogicalDevices(const std::string& controllerRecord, Common::list<std::string>& external,
                                    Common::map<unsigned short, std::string>& local)
{
    external.clear();
    local.clear();
    DeviceAddressFields controller;
    SplitDeviceAddress(controllerRecord, controller);
    // Access code "1" selects the other report opcode.
    const std::uint8_t opcode =
        controller[Address::FIELD_ACCESS_CODE] == "1" ? REPORT_LOGICAL_LUNS_AACRAID : REPORT_LOGICAL_LUNS;
    LunReport report;
    // Returns 0 with both containers empty when the report cannot be read.
    if (!report.Read(controllerRecord, opcode, EXTENDED_REPORT))
        return 0;
    for (std::size_t i = 0; i < report.Count(); ++i) {
        const std::uint8_t* entry = report.Entry(i);
        // Byte 4 equal to 1 marks an external device. The number is little-endian in bytes 0 and
        // 1, so 0x05 0x01 gives 261.
        const bool isExternal = entry[4] == 1;
        const unsigned short number = static_cast<unsigned short>(entry[0] + 256 * entry[1]);
        DeviceAddressFields record = FromController(controller);
        record[Address::FIELD_IDENTIFIER] =
            Identifier(entry, isExternal && controller[Address::FIELD_PCI_IDS] == REVERSED_IDENTIFIER_CONTROLLER);
        record[Address::FIELD_DEVICE_NUMBER] = std::to_string(number);
        record[Address::FIELD_ACCESS_CODE] = controller[Address::FIELD_ACCESS_CODE];
        // The address is the hex text of the first eight entry bytes.
        record[Address::FIELD_ADDRESS] = AddressForm::CISS + Common::toHexString(entry, 8, "");
        record[Address::FIELD_KIND] = isExternal ? Address::KIND_EXTERNAL_LOGICAL_DEVICE : Address::KIND_LOCAL_LOGICAL_DEVICE;
        if (isExternal)
            external.push_back(JoinDeviceAddress(record));
        else
            local[number] = JoinDeviceAddress(record);
    }
    // Counts every entry of the report, so the result can exceed the records kept in local and
    // external together.
    return static_cast<unsigned>(report.Count());
}

} // namespace Discovery
} // namespace SysMod
} // namespace Interface
