#pragma once

#include "tests/operations/discovery/DiscoveryServer.h"

#include <string>

// What the controller information and array reads publish for the associations, which those
// reads do not publish yet, staged from the machine's own models on a discovered tree: each
// controller's logical-drive count and mixed-mode support, its arrays with their data and spare
// drives, each logical drive's RAID level and unique identifier. Then the associations of the
// whole tree are made again, as a re-enumeration's association phase makes them. Returns the
// results that did not succeed.
namespace ControlTest {

std::string stageAssociationInputs(DiscoveryTest::DiscoveryServer& server);

// Drops and remakes every association of the tree, running nothing else.
std::string associateTree(DiscoveryTest::DiscoveryServer& server);

// Every association operation of every device below, performed by name outside any
// re-enumeration, as the per-device searches make the links.
void associateByName(Core::Device& device);

} // namespace ControlTest
