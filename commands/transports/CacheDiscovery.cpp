/*
 * Fronts the discovery scans with the command cache. Each cached function takes the cache lock and
 * either runs the scan straight into the caller's containers when there is nothing to serve from,
 * or fills a cached copy once and hands the caller a copy of it. Adapter discovery also creates a
 * cache entry for each array controller it finds. Per-address calls look up the serving entry for
 * their address. The last two functions pass straight to discovery, without the lock or the cache.
 */
#include "commands/transports/CacheState.h"
#include "commands/transports/CommandCache.h"
#include "sysmod/discovery/LogicalDeviceEnumeration.h"
#include "sysmod/discovery/PhysicalDeviceDiscovery.h"
#include "sysmod/discovery/StorageVolumes.h"

namespace CommandCache {

namespace Discovery = Interface::SysMod::Discovery;
using Detail::_CACHE_STATE;

// The scans run with the cache lock held: they send nothing through the cache, and a second
// caller waits for the one scan rather than making its own.
void discoverStorageAdapters(Common::list<std::string>& arrayControllers, Common::list<std::string>& csmiAdapters,
                             Common::list<std::string>& nvmeDevices, Common::list<std::string>& otherAdapters,
                             Discovery::StorageAdapterDiscoveryPredicate& predicate)
{
    Detail::CacheLock lock(Detail::cacheMutex());
    // With the cache off, every call scans again into the caller's lists; the lock is still held
    // during the scan.
    if (!g_commandCacheEnabled) {
        Discovery::DiscoverStorageAdapters(arrayControllers, csmiAdapters, nvmeDevices, otherAdapters, predicate);
        return;
    }
    Detail::GlobalDiscoveryCache& lists = Detail::globalLists();
    // The flag is set after any scan, so a scan that finds nothing is not repeated.
    if (!lists.cached) {
        Discovery::DiscoverStorageAdapters(lists.arrayControllers, lists.csmiAdapters, lists.nvmeDevices,
                                           lists.otherAdapters, predicate);
        for (const std::string& controller : lists.arrayControllers)
            createDeviceEntry(controller);
        lists.cached = true;
    }
    // The caller's lists are replaced with copies, so changing them leaves the cache untouched.
    arrayControllers = lists.arrayControllers;
    csmiAdapters = lists.csmiAdapters;
    nvmeDevices = lists.nvmeDevices;
    otherAdapters = lists.otherAdapters;
}

int discoverStorageVolumes(const std::string& address, Common::list<std::string>& volumes)
{
    Detail::CacheLock lock(Detail::cacheMutex());
    _CACHE_STATE* entry = Detail::servingEntry(address);
    if (!entry)
        return Discovery::DiscoverStorageVolumes(address, volumes);
    if (!entry->storageVolumesCached) {
        // The scan's return value is ignored when filling the cache; the cached path reports the
        // list size instead.
        Discovery::DiscoverStorageVolumes(address, entry->storageVolumes);
        entry->storageVolumesCached = true;
    }
    volumes = entry->storageVolumes;
    return static_cast<int>(volumes.size());
}

int discoverCISSLogicalDevices(const std::string& address, Common::list<std::string>& addresses,
                               Common::map<unsigned short, std::string>& byNumber)
{
    Detail::CacheLock lock(Detail::cacheMutex());
    _CACHE_STATE* entry = Detail::servingEntry(address);
    if (!entry)
        return static_cast<int>(Discovery::DiscoverCISSLogicalDevices(address, addresses, byNumber));
    Detail::LogicalDeviceCache& stored = entry->logicalDevices;
    if (!stored.cached) {
        Discovery::DiscoverCISSLogicalDevices(address, stored.addresses, stored.byNumber);
        stored.cached = true;
    }
    addresses = stored.addresses;
    byNumber = stored.byNumber;
    // Counts both containers together; for example, 3 addresses and 2 numbered entries give 5.
    return static_cast<int>(addresses.size() + byNumber.size());
}

int discoverUnmaskedPhysicalDevices(const std::string& address,
                                    Common::map<unsigned short, Common::list<std::string>>& devices)
{
    Detail::CacheLock lock(Detail::cacheMutex());
    _CACHE_STATE* entry = Detail::servingEntry(address);
    if (!entry)
        return DiscoverUnmaskedPhysicalDevices(address, devices);
    if (!entry->unmaskedDevicesCached) {
        DiscoverUnmaskedPhysicalDevices(address, entry->unmaskedDevices);
        entry->unmaskedDevicesCached = true;
    }
    devices = entry->unmaskedDevices;
    // Sums the devices across all types; for example, two types holding 4 and 1 devices give 5.
    int count = 0;
    for (const auto& type : devices)
        count += static_cast<int>(type.second.size());
    return count;
}

void resolveLogicalDriveAddress(const std::string& controller, unsigned short number,
                                Common::map<unsigned short, std::string>& byNumber)
{
    // Scans only when the number is missing, adding results to the caller's map rather than to any
    // cache.
    if (byNumber.lookup(number) == byNumber.end())
        Discovery::DiscoverBMICLogicalDrives(controller, number, byNumber);
}

bool makeControllerBmicAddress(const std::string& controller, unsigned short number, unsigned short type,
                               Common::list<std::string>& records)
{
    // Passes straight through, with no lock and no caching.
    return Discovery::MakeControllerBmicAddress(controller, number, type, records);
}

} // namespace CommandCache
