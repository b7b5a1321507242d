#pragma once

#include <string>

namespace Interface {
namespace SysMod {
namespace Discovery {

// The adapter's name from the PCI name database: ids is the vendor id followed by the device
// id, eight hexadecimal characters as sysfs shows them. The device's own name when its
// vendor's section lists it, else "Adapter: " and the vendor's name; empty when the database
// or the vendor is missing.
std::string GetPciAdapterName(const std::string& ids);

} // namespace Discovery
} // namespace SysMod
} // namespace Interface
