#pragma once

#include "common/Containers.h"

#include <string>

namespace Interface {
namespace SysMod {
namespace Discovery {

// CSMI host-bus adapter candidates, their records keyed by PCI location.
typedef Common::map<std::string, std::string> CsmiCandidateMap;

// Tries the CSMI controller numbers 0 to 255 until every candidate is matched: a controller
// whose configuration names a candidate's PCI location completes that record (node, slot,
// serial number, revisions), which moves from the map to csmiHbas. What stays in the map
// matched no controller.
void MatchCsmiAdapters(CsmiCandidateMap& candidates, Common::list<std::string>& csmiHbas);

} // namespace Discovery
} // namespace SysMod
} // namespace Interface
