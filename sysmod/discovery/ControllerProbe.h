#pragma once

#include "common/Containers.h"
#include "sysmod/discovery/StorageAdapterKind.h"
#include "sysmod/requests/DeviceAddress.h"

#include <string>

namespace Interface {
namespace SysMod {
namespace Discovery {

// Completes the record of a family controller (kind 0: driver version, PCI location and serial
// number through its node) or of an aacraid controller (kind 1: its control node and adapter
// information), and appends it to the list when the controller answers. Field 9 becomes "OK"
// whatever the kind; any other kind fails.
bool ProbeArrayController(DeviceAddressFields& fields, Common::list<std::string>& controllers,
                          EnStorageAdapterType kind);

} // namespace Discovery
} // namespace SysMod
} // namespace Interface
