#pragma once

#include "DiscoveryServer.h"

// Each array controller is re-enumerated once its information is read, which finds its arrays
// and logical drives; each modelled drive gets its phys. Returns the results that did not
// succeed, as DiscoveryServer::reenumerate gives them.
namespace DiscoveryTest {

std::string stageControllers(DiscoveryServer& server);

} // namespace DiscoveryTest
