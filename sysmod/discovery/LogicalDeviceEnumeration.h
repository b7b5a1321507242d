#pragma once

#include "common/Containers.h"

#include <string>

namespace Interface {
namespace SysMod {
namespace Discovery {

// Adds the record of a logical drive known by its controller number ("BMIC:" address) unless
// the map already holds that number.
bool DiscoverBMICLogicalDrives(const std::string& controller, unsigned short number,
                               Common::map<unsigned short, std::string>& local);

// The controller's logical LUNs as records: local ones by their number, external ones (volumes
// of an external array behind the controller) in a list. Returns how many entries were read.
unsigned DiscoverCISSLogicalDevices(const std::string& controller, Common::list<std::string>& external,
                                    Common::map<unsigned short, std::string>& local);

} // namespace Discovery
} // namespace SysMod
} // namespace Interface
