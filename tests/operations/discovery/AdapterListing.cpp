#include "AdapterListing.h"

namespace DiscoveryTest {

std::vector<std::string> ScopedAdapterListing::s_controllers;
std::vector<std::string> ScopedAdapterListing::s_others;

std::string recordOf(const RecordFields& values)
{
    DeviceAddressFields fields;
    for (const auto& value : values)
        fields[value.first] = value.second;
    return JoinDeviceAddress(fields);
}

ScopedAdapterListing::ScopedAdapterListing(const std::vector<std::string>& controllers,
                                           const std::vector<std::string>& others)
{
    s_controllers = controllers;
    s_others = others;
    m_previous = StorageAdapterIterator::InstallRoute(&ScopedAdapterListing::list);
}

ScopedAdapterListing::~ScopedAdapterListing()
{
    StorageAdapterIterator::InstallRoute(m_previous);
    s_controllers.clear();
    s_others.clear();
}

void ScopedAdapterListing::list(Common::list<std::string>& controllers, Common::list<std::string>&,
                                Common::list<std::string>&, Common::list<std::string>& otherAdapters,
                                Interface::SysMod::Discovery::StorageAdapterDiscoveryPredicate&)
{
    for (const std::string& record : s_controllers)
        controllers.push_back(record);
    for (const std::string& record : s_others)
        otherAdapters.push_back(record);
}

} // namespace DiscoveryTest
