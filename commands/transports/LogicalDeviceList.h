#pragma once

#include "common/Containers.h"

#include <string>

// A controller's logical devices, filled once when built (through the reply cache, so that the
// operations working on one controller share one scan while the cache serves it). Kept on the
// stack of one discover operation.
class LogicalDeviceList {
public:
    typedef Common::map<unsigned short, std::string> NumberMap;

    // The controller's address record.
    explicit LogicalDeviceList(const std::string& controllerAddress);

    // The record of the logical drive with that number; a number the scan did not report gets
    // its "BMIC:" record from the operating-system layer, kept in this list only. The end of
    // byNumber when neither knows it.
    NumberMap::iterator find(unsigned short number);

    Common::list<std::string> addresses; // devices of an external array behind the controller
    NumberMap byNumber;                  // local logical drives by number
    std::string controllerAddress;
};
