#pragma once

#include "DiscoveryServer.h"

// What the array discovery publishes, which this discovery reads but which is not built yet,
// staged from the machine's own models: each modelled array is added with its logical-drive and
// data-drive maps and re-enumerated from itself; each logical drive gets its RAID level and is
// re-enumerated; the first modelled drive of each drive gets its phys. Returns the results that
// did not succeed, as DiscoveryServer::reenumerate gives them.
namespace DiscoveryTest {

std::string stageControllers(DiscoveryServer& server);

} // namespace DiscoveryTest
