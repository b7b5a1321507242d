/*
 * Holds per-type address lists from one scan served through the cache, and builds two lazy views
 * from them: a flat list in type order and an index from number to address. Both views are built
 * on first need and cleared by addDevice, so they are rebuilt from the updated per-type lists.
 */
#include "commands/transports/UnmaskedDeviceMap.h"

#include "commands/transports/CommandCache.h"
#include "sysmod/requests/DeviceAddress.h"

UnmaskedDeviceMap::UnmaskedDeviceMap(const std::string& adapterAddress) : m_byType(), m_all(), m_byNumber()
{
    CommandCache::discoverUnmaskedPhysicalDevices(adapterAddress, m_byType);
}

UnmaskedDeviceMap::iterator UnmaskedDeviceMap::begin(unsigned char type)
{
    return m_byType[type].begin();
}

UnmaskedDeviceMap::iterator UnmaskedDeviceMap::end(unsigned char type)
{
    return m_byType[type].end();
}

unsigned UnmaskedDeviceMap::count(unsigned char type) const
{
    const auto found = m_byType.lookup(type);
    return found == m_byType.end() ? 0 : found->second.size();
}

UnmaskedDeviceMap::iterator UnmaskedDeviceMap::begin()
{
    flatten();
    return m_all.begin();
}

UnmaskedDeviceMap::iterator UnmaskedDeviceMap::end()
{
    return m_all.end();
}

void UnmaskedDeviceMap::flatten()
{
    // A non-empty flat list is taken as already built; when every type list is empty it is
    // rebuilt, still empty, on each call.
    if (!m_all.empty())
        return;
    for (const auto& type : m_byType)
        for (const std::string& address : type.second)
            m_all.push_back(address);
}

std::string UnmaskedDeviceMap::addressOf(unsigned short number)
{
    if (m_byNumber.empty()) {
        flatten();
        for (const std::string& address : m_all)
            m_byNumber[DeviceAddress::GetDeviceNumber(address)] = address;
    }
    const auto found = m_byNumber.find(number);
    return found == m_byNumber.end() ? std::string() : found->second;
}

std::string UnmaskedDeviceMap::addDevice(const std::string& controllerAddress, unsigned short number,
                                         unsigned char type)
{
    CommandCache::makeControllerBmicAddress(controllerAddress, number, type, m_byType[type]);
    // Both views are dropped so that addressOf rebuilds them with the new record; an iterator
    // taken earlier from begin() points into the cleared list.
    m_all.clear();
    m_byNumber.clear();
    return addressOf(number);
}
