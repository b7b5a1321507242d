#pragma once

#include "commands/transports/UnmaskedDeviceMap.h"
#include "common/Containers.h"
#include "core/Device.h"

#include <set>
#include <string>

// Enclosures behind a CSMI host-bus adapter, rebuilt from the SAS topology its device records
// describe: one enclosure per expander that has an enclosure processor.
namespace Operations {

// Devices are filed under keys made of a port (two hexadecimal digits) and a SAS address.
struct CsmiTopology {
    // By expander key: the drive and SEP records on that expander, and the expander's own.
    Common::map<std::string, Common::list<std::string> > attached;
    // By parent key (an expander's, or the adapter's port with sixteen zeros): the expander
    // keys behind it.
    Common::map<std::string, Common::list<std::string> > childExpanders;
};

// From the adapter's device records.
CsmiTopology csmiTopology(UnmaskedDeviceMap::iterator first, UnmaskedDeviceMap::iterator last);

// Walks the expanders from the adapter outwards, their depth (from 1) being the box number of
// their enclosures. Each expander is walked once, so a cabling loop ends.
void discoverCSMIEnclosures(Core::Device& adapter, const CsmiTopology& topology);

} // namespace Operations
