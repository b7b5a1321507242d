#pragma once

#include "DiscoveryServer.h"

// What the controller information read publishes, which this discovery reads but which is not
// built yet: each array controller gets the status OK and the capability attributes that read
// publishes (firmware family by its name, licence keys, mixed mode, long connector names, drives
// over 2 TiB, SSD caching supported and on) and is re-enumerated with them, which finds its
// arrays and logical drives; each modelled drive gets its phys. Returns the results that did not
// succeed, as DiscoveryServer::reenumerate gives them.
namespace DiscoveryTest {

std::string stageControllers(DiscoveryServer& server);

} // namespace DiscoveryTest
