/*
 * Builds record texts from numbered fields and gives adapter discovery a fixed list of records
 * through a scoped route.
 */
#include "AdapterListing.h"

#include "commands/transports/StorageAdapterIterator.h"

namespace DiscoveryTest {

std::string recordOf(const RecordFields& values)
{
    DeviceAddressFields fields;
    for (const auto& value : values)
        fields[value.first] = value.second;
    return JoinDeviceAddress(fields);
}

ScopedAdapterListing::ScopedAdapterListing(const std::vector<std::string>& controllers,
                                           const std::vector<std::string>& others)
    : m_controllers(controllers), m_others(others),
      m_installed(std::shared_ptr<TransportRoute>(this, [](TransportRoute*) {}))
{
}

// Appends, so entries already in the iterator stay first, and always reports success.
bool ScopedAdapterListing::listStorageAdapters(StorageAdapterIterator& adapters)
{
    for (const std::string& record : m_controllers)
        adapters.m_controllers.push_back(record);
    for (const std::string& record : m_others)
        adapters.m_otherAdapters.push_back(record);
    return true;
}

} // namespace DiscoveryTest
