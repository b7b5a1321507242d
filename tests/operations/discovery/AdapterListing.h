#pragma once

#include "sysmod/requests/TransportRoute.h"
#include "tests/schema/RouteAnswer.h"
#include "sysmod/requests/DeviceAddress.h"

#include <string>
#include <utility>
#include <vector>

// A transport route that lists given records as the machine's storage adapters, installed for a
// scope, so that adapter discovery runs on exactly these. It delivers no command: commands sent
// to these adapters fail as undelivered.
namespace DiscoveryTest {

typedef std::vector<std::pair<unsigned, std::string> > RecordFields;

std::string recordOf(const RecordFields& fields);

class ScopedAdapterListing : public RefusingRoute {
public:
    ScopedAdapterListing(const std::vector<std::string>& controllers, const std::vector<std::string>& others);
    ScopedAdapterListing(const ScopedAdapterListing&) = delete;
    ScopedAdapterListing& operator=(const ScopedAdapterListing&) = delete;

    bool listStorageAdapters(StorageAdapterIterator& adapters) override;

private:
    std::vector<std::string> m_controllers;
    std::vector<std::string> m_others;
    ScopedTransportRoute m_installed;
};

} // namespace DiscoveryTest
