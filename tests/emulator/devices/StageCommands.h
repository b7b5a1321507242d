#pragma once

#include "SysmodSend.h"

#include "common/Containers.h"
#include "sysmod/discovery/PhysicalDeviceDiscovery.h"

#include <string>

// The requests of discovery and the first report, sent through the operating-system layer as
// their senders send them; each expects the device to answer with good status.
namespace StageCommands {

struct Adapters {
    Common::list<std::string> controllers, csmiHbas, nvmeDevices, otherAdapters;
};
Adapters discoverAdapters();

size_t listed(const PhysicalDeviceMap& map, unsigned short code);
void expectAnswered(const SysmodSend::Outcome& out, const std::string& what);

// The controller commands: identify, parameters, subsystem information, key records, every bus,
// each device's identify and special inquiry, each logical drive's configuration, status,
// original configuration, mirror pairs and identity.
void sendControllerCommands(const std::string& controller, const PhysicalDeviceMap& devices,
                            const Common::map<unsigned short, std::string>& logicalDrives);
// The SCSI commands to an enclosure processor: INQUIRY, its pages, the enclosure pages and the
// vendor buffers.
void sendSepCommands(const std::string& sep);
// A storage adapter's volumes, each classified; returns how many.
size_t classifyVolumes(const std::string& adapter);

} // namespace StageCommands
