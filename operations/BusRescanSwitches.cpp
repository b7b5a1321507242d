/*
 * Holds the two bus-rescan switches as atomic flags. A reader on any thread sees a whole old or
 * new value of each, but the two are stored one after the other.
 */
#include "operations/BusRescanSwitches.h"

#include <atomic>

namespace {

std::atomic<bool> busRescan(true);
std::atomic<bool> discoveryBusRescan(true);

} // namespace

bool isBusRescanEnabled()
{
    return busRescan;
}

bool isDiscoveryBusRescanEnabled()
{
    return discoveryBusRescan;
}

void setBusRescanSwitches(bool busRescanValue, bool discoveryBusRescanValue)
{
    busRescan = busRescanValue;
    discoveryBusRescan = discoveryBusRescanValue;
}
