#pragma once

#include <cstdint>
#include <string>

// Controllers known by their four PCI identifiers. Asked before the board-identifier table, so
// that two boards sharing a subsystem identifier are told apart by their vendor and device.
struct PciControllerEntry {
    std::uint16_t subsystemVendorId; // 0 only in the end row
    std::uint16_t vendorId;
    std::uint16_t deviceId;
    std::uint16_t subsystemDeviceId;
    std::uint16_t code; // 7 in every row; nothing reads it
    std::string controllerName;
    std::string firmwareFamily;
};

// The rows in table order, then the end row; every walk stops at the first row whose
// subsystemVendorId is 0.
const PciControllerEntry* pciControllerTable();

// boardId and pciId are the decimal texts of the 32-bit subsystem identifier (subsystem vendor
// in the upper half) and PCI identifier (vendor in the upper half). The first row matching all
// four halves writes its name; a miss, or an empty boardId, leaves controllerName untouched.
bool lookupControllerNameByPciIds(const std::string& boardId, const std::string& pciId,
                                  std::string& controllerName);

// The family of the first row carrying exactly this name; a miss leaves firmwareFamily untouched.
bool lookupPciControllerFamily(const std::string& controllerName, std::string& firmwareFamily);
