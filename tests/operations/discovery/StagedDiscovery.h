#pragma once

#include "DiscoveryServer.h"

// What the controller information read and the array discovery publish, which this discovery
// reads but which are not built yet, staged from the machine's own models: each array controller
// gets the capability attributes those reads publish (firmware family by its name, licence keys,
// mixed mode, long connector names, caching on) and is re-enumerated with them; each modelled
// array is added with its logical-drive and data-drive maps and re-enumerated from itself; each
// logical drive gets its RAID level and is re-enumerated; the first modelled drive of each
// drive gets its phys. Returns the results that did not succeed, as
// DiscoveryServer::reenumerate gives them.
namespace DiscoveryTest {

std::string stageControllers(DiscoveryServer& server);

} // namespace DiscoveryTest
