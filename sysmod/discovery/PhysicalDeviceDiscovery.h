#pragma once

#include "common/Containers.h"
#include "sysmod/transport/OsNode.h"

#include <cstdint>
#include <string>

// The physical devices behind an adapter (drives, tape drives, enclosure processors,
// expanders, external array controllers), one device address record each, listed by kind code:
// 0 physical drive, 1 tape drive, 5 expander, 6 SEP, 7 external array controller.
typedef Common::map<unsigned short, Common::list<std::string>> PhysicalDeviceMap;

namespace Core {
namespace SysMod {

// One device found on the CSMI path.
struct CSMIPhysicalDeviceInfo {
    std::uint8_t bytes[20];
    // 0x10, 0x11 and 0x1D: direct-access, sequential and enclosure-services end devices;
    // 0x20 and 0x30: edge and fan-out expanders.
    std::uint8_t& kind() { return bytes[0]; }
};

} // namespace SysMod
} // namespace Core

// Devices seen on the CSMI path, keyed by their SAS address (bytes 2-9 read little-endian):
// a device seen twice is one entry.
typedef Common::map<unsigned long long, Core::SysMod::CSMIPhysicalDeviceInfo> CsmiDeviceMap;
unsigned long long CsmiDeviceKey(const Core::SysMod::CSMIPhysicalDeviceInfo& info);

// Where the CSMI walk saw a phy entity: parent, when the entity lies behind an expander, is the
// adapter phy and the 8-byte SAS address of that expander (null for an entity on the adapter's
// own phy); phyIndex is the phy the entity was seen on.
struct CsmiPhySite {
    const std::uint8_t* parent;
    std::uint8_t phyIndex;
};

// Through the controller's physical LUN report for an array controller, else by walking the
// adapter's phys through CSMI. Empties the map first; returns the number of records.
int DiscoverUnmaskedPhysicalDevices(const std::string& adapter, PhysicalDeviceMap& devices);
int DiscoverCSMIPhysicalDevices(const std::string& adapter, PhysicalDeviceMap& devices);

namespace Interface {
namespace SysMod {
namespace Discovery {

int DiscoverCISSPhysicalDevices(const std::string& adapter, PhysicalDeviceMap& devices);

// The record through which one numbered device of an array controller is reached with
// controller commands; false, with nothing appended, for any other adapter.
bool MakeControllerBmicAddress(const std::string& adapter, unsigned short number, unsigned short kind,
                               Common::list<std::string>& records);

// The CSMI walk's steps for one phy entity (the 64-byte layout of the phy information): an end
// device is identified by an inquiry, an expander is walked phy by phy (once, which also ends
// loops in the topology).
void ClassifyInquiryDevice(const OsNode& node, const std::uint8_t* entity, const CsmiPhySite& site,
                           CsmiDeviceMap& devices);
void DiscoverExpanderPhys(const OsNode& node, const std::uint8_t* entity, const CsmiPhySite& site,
                          CsmiDeviceMap& devices);

} // namespace Discovery
} // namespace SysMod
} // namespace Interface
