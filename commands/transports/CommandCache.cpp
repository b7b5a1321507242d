#include "commands/transports/CommandCache.h"

#include "commands/transports/CacheState.h"
#include "sysmod/DeviceAddress.h"

bool g_commandCacheEnabled = false;
bool g_defaultCacheFlag = false;

namespace CommandCache {

namespace Detail {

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

_CACHE_STATE* findEntry(const std::string& address)
{
    DeviceTable& table = deviceTable();
    const DeviceTable::iterator found = table.find(DeviceAddress::GetCacheKey(address));
    return found == table.end() ? nullptr : &found->second;
}

_CACHE_STATE* servingEntry(const std::string& address)
{
    if (!g_commandCacheEnabled)
        return nullptr;
    _CACHE_STATE* entry = findEntry(address);
    return entry && entry->enabled ? entry : nullptr;
}

} // namespace Detail

using Detail::_CACHE_STATE;
using Detail::findEntry;

bool isEnabled()
{
    return g_commandCacheEnabled;
}

void setEnabled(bool value)
{
    if (value != g_commandCacheEnabled)
        Detail::deviceTable().clear();
    g_commandCacheEnabled = value;
    if (!value)
        g_defaultCacheFlag = false;
}

bool isDeviceDefaultEnabled()
{
    return g_defaultCacheFlag;
}

void setDeviceDefaultEnabled(bool value)
{
    g_defaultCacheFlag = value;
}

bool hasDeviceEntry(const std::string& address)
{
    return findEntry(address) != nullptr;
}

bool isDeviceCacheEnabled(const std::string& address)
{
    const _CACHE_STATE* entry = findEntry(address);
    return entry && entry->enabled;
}

bool hasCachedReads(const std::string& address)
{
    const _CACHE_STATE* entry = findEntry(address);
    return entry && !(entry->bmicReads.empty() && entry->scsiReads.empty());
}

void createDeviceEntry(const std::string& address)
{
    const std::string key = DeviceAddress::GetCacheKey(address);
    Detail::DeviceTable& table = Detail::deviceTable();
    if (table.count(key) != 0)
        return;
    table[key].enabled = g_defaultCacheFlag;
}

void setDeviceEnabledIfChanged(const std::string& address, bool value)
{
    const _CACHE_STATE* entry = findEntry(address);
    if (entry && entry->enabled != value)
        setDeviceEnabled(address, value);
}

void setDeviceEnabled(const std::string& address, bool value)
{
    _CACHE_STATE* entry = findEntry(address);
    if (!entry)
        return;
    if (!value)
        invalidateDevice(address);
    entry->enabled = value;
}

void clearDevice(const std::string& address)
{
    if (isDeviceCacheEnabled(address))
        invalidateDevice(address);
}

void invalidateDevice(const std::string& address)
{
    _CACHE_STATE* entry = findEntry(address);
    if (!entry)
        return;
    const bool enabled = entry->enabled;
    *entry = _CACHE_STATE();
    entry->enabled = enabled;
}

void reset()
{
    Detail::deviceTable().clear();
    Detail::globalLists() = Detail::GlobalDiscoveryCache();
    g_commandCacheEnabled = false;
    g_defaultCacheFlag = false;
}

} // namespace CommandCache
