/*
 * Builds a controller's logical device list from one scan served through the reply cache, then
 * answers lookups by number from that map.
 */
#include "commands/transports/LogicalDeviceList.h"

#include "commands/transports/CommandCache.h"

LogicalDeviceList::LogicalDeviceList(const std::string& controllerAddress)
    : addresses(), byNumber(), controllerAddress(controllerAddress)
{
    CommandCache::discoverCISSLogicalDevices(controllerAddress, addresses, byNumber);
}

LogicalDeviceList::NumberMap::iterator LogicalDeviceList::find(unsigned short number)
{
    const NumberMap::iterator found = byNumber.find(number);
    if (found != byNumber.end())
        return found;
    // Only a miss reaches the resolver, which may add the number to byNumber so that the second
    // lookup finds it.
    CommandCache::resolveLogicalDriveAddress(controllerAddress, number, byNumber);
    return byNumber.find(number);
}
