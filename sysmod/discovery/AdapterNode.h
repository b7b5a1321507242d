#pragma once

#include "sysmod/requests/DeviceAddress.h"
#include "sysmod/discovery/FileEntry.h"

#include <string>

namespace Interface {
namespace SysMod {
namespace Discovery {

// Finds the device node through which commands reach the adapter of a PCI (or SCSI host)
// directory and writes it into field 4; the field keeps its text when no rule applies. True
// when the legacy driver's rule or the SCSI generic rule recorded a node (an sg node of a
// storage array controller replaces the legacy one); an NVMe node is recorded without it.
bool FindAdapterNode(FileEntry& directory, const std::string& driver, DeviceAddressFields& fields);

} // namespace Discovery
} // namespace SysMod
} // namespace Interface
