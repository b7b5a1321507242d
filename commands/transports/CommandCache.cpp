/*
 * Holds the reply cache's process-wide state and the public calls that read or change it. The two
 * switches are globals; the per-controller table, the adapter lists and the mutex are
 * function-local statics. Each public call takes the recursive mutex and finds its entry through
 * the cache key of an address record. The mutex is recursive because these calls nest under it:
 * setDeviceEnabledIfChanged calls setDeviceEnabled, which calls invalidateDevice, and clearDevice
 * calls isDeviceCacheEnabled before invalidateDevice.
 */
#include "commands/transports/CommandCache.h"

#include "commands/transports/CacheState.h"
#include "sysmod/requests/DeviceAddress.h"

bool g_commandCacheEnabled = false;
bool g_defaultCacheFlag = false;

namespace CommandCache {

namespace Detail {

std::recursive_mutex& cacheMutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}

DeviceTable& deviceTable()
{
    static DeviceTable table;
    return table;
}

GlobalDiscoveryCache& globalLists()
{
    static GlobalDiscoveryCache lists;
    return lists;
}

_CACHE_STATE* findEntryByKey(const std::string& cacheKey)
{
    DeviceTable& table = deviceTable();
    const DeviceTable::iterator found = table.find(cacheKey);
    return found == table.end() ? nullptr : &found->second;
}

_CACHE_STATE* findEntry(const std::string& address)
{
    return findEntryByKey(DeviceAddress::GetCacheKey(address));
}

namespace {

_CACHE_STATE* servingEntryByKey(const std::string& cacheKey)
{
    if (!g_commandCacheEnabled)
        return nullptr;
    _CACHE_STATE* entry = findEntryByKey(cacheKey);
    return entry && entry->enabled ? entry : nullptr;
}

} // namespace

_CACHE_STATE* servingEntry(const ParsedDeviceAddress& address)
{
    return servingEntryByKey(address.cacheKey());
}

_CACHE_STATE* servingEntry(const std::string& address)
{
    // The switch is checked before the cache key is built, so with the cache off GetCacheKey is
    // never called.
    return g_commandCacheEnabled ? servingEntryByKey(DeviceAddress::GetCacheKey(address)) : nullptr;
}

void emptyEntry(_CACHE_STATE& entry)
{
    // The flag is saved because assigning a fresh record resets it to false. Every stored reply
    // and scan goes with that assignment.
    const bool enabled = entry.enabled;
    entry = _CACHE_STATE();
    entry.enabled = enabled;
}

} // namespace Detail

using Detail::_CACHE_STATE;
using Detail::CacheLock;
using Detail::findEntry;

bool isEnabled()
{
    CacheLock lock(Detail::cacheMutex());
    return g_commandCacheEnabled;
}

void setEnabled(bool value)
{
    CacheLock lock(Detail::cacheMutex());
    // Only a change of setting clears the table, so entries filled under the old setting never
    // serve under the new one. Setting the same value again keeps them.
    if (value != g_commandCacheEnabled)
        Detail::deviceTable().clear();
    g_commandCacheEnabled = value;
    if (!value)
        g_defaultCacheFlag = false;
}

bool isDeviceDefaultEnabled()
{
    CacheLock lock(Detail::cacheMutex());
    return g_defaultCacheFlag;
}

void setDeviceDefaultEnabled(bool value)
{
    CacheLock lock(Detail::cacheMutex());
    g_defaultCacheFlag = value;
}

bool hasDeviceEntry(const std::string& address)
{
    CacheLock lock(Detail::cacheMutex());
    return findEntry(address) != nullptr;
}

bool isDeviceCacheEnabled(const std::string& address)
{
    CacheLock lock(Detail::cacheMutex());
    const _CACHE_STATE* entry = findEntry(address);
    return entry && entry->enabled;
}

bool hasCachedReads(const std::string& address)
{
    CacheLock lock(Detail::cacheMutex());
    const _CACHE_STATE* entry = findEntry(address);
    return entry && !(entry->bmicReads.empty() && entry->scsiReads.empty());
}

void createDeviceEntry(const std::string& address)
{
    CacheLock lock(Detail::cacheMutex());
    const std::string key = DeviceAddress::GetCacheKey(address);
    Detail::DeviceTable& table = Detail::deviceTable();
    // Without an adapter path every such record would share one entry, and its replies.
    if (key.empty() || table.count(key) != 0)
        return;
    // An existing entry is left as it is, with its flag and stored replies. A new entry takes the
    // default flag as it stands at this moment.
    table[key].enabled = g_defaultCacheFlag;
}

void setDeviceEnabledIfChanged(const std::string& address, bool value)
{
    CacheLock lock(Detail::cacheMutex());
    const _CACHE_STATE* entry = findEntry(address);
    if (entry && entry->enabled != value)
        setDeviceEnabled(address, value);
}

void setDeviceEnabled(const std::string& address, bool value)
{
    CacheLock lock(Detail::cacheMutex());
    _CACHE_STATE* entry = findEntry(address);
    if (!entry)
        return;
    // Emptying keeps the table node in place, so entry stays valid for the flag write below.
    // Enabling leaves the entry's contents as they are.
    if (!value)
        invalidateDevice(address);
    entry->enabled = value;
}

void clearDevice(const std::string& address)
{
    CacheLock lock(Detail::cacheMutex());
    if (isDeviceCacheEnabled(address))
        invalidateDevice(address);
}

void invalidateDevice(const std::string& address)
{
    CacheLock lock(Detail::cacheMutex());
    if (_CACHE_STATE* entry = findEntry(address))
        Detail::emptyEntry(*entry);
}

void reset()
{
    CacheLock lock(Detail::cacheMutex());
    Detail::deviceTable().clear();
    // Unlike setEnabled, this also drops the adapter lists.
    Detail::globalLists() = Detail::GlobalDiscoveryCache();
    g_commandCacheEnabled = false;
    g_defaultCacheFlag = false;
}

} // namespace CommandCache
