#pragma once

#include "sysmod/transport/DeviceAddress.h"
#include "sysmod/discovery/StorageAdapterIterator.h"

#include <string>
#include <utility>
#include <vector>

// The operating-system layer's adapter lists replaced, for a scope, by given records, so that
// adapter discovery runs on exactly these. No transport is installed: commands sent to these
// adapters fail as undelivered.
namespace DiscoveryTest {

typedef std::vector<std::pair<unsigned, std::string> > RecordFields;

std::string recordOf(const RecordFields& fields);

class ScopedAdapterListing {
public:
    ScopedAdapterListing(const std::vector<std::string>& controllers, const std::vector<std::string>& others);
    ~ScopedAdapterListing();
    ScopedAdapterListing(const ScopedAdapterListing&) = delete;
    ScopedAdapterListing& operator=(const ScopedAdapterListing&) = delete;

private:
    static void list(Common::list<std::string>& controllers, Common::list<std::string>& csmiHbas,
                     Common::list<std::string>& nvmeDevices, Common::list<std::string>& otherAdapters,
                     Interface::SysMod::Discovery::StorageAdapterDiscoveryPredicate& predicate);

    static std::vector<std::string> s_controllers;
    static std::vector<std::string> s_others;
    StorageAdapterIterator::Discoverer m_previous;
};

} // namespace DiscoveryTest
