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

class ScopedAdapterListing : public TransportRoute {
public:
    ScopedAdapterListing(const std::vector<std::string>& controllers, const std::vector<std::string>& others);
    ScopedAdapterListing(const ScopedAdapterListing&) = delete;
    ScopedAdapterListing& operator=(const ScopedAdapterListing&) = delete;

    bool listStorageAdapters(StorageAdapterIterator& adapters) override;
    Completion sendBMIC(const ParsedDeviceAddress&, Interface::SysMod::Command::BMICRequest&, CacheMode) override { return routeAnswer(false); }
    Completion sendSCSI(const ParsedDeviceAddress&, Interface::SysMod::Command::SCSIRequest&, CacheMode) override { return routeAnswer(false); }
    Completion sendSMP(const ParsedDeviceAddress&, Interface::SysMod::Command::SMPRequest&) override { return routeAnswer(false); }
    bool rescan(const ParsedDeviceAddress&) override { return false; }
    Completion sendATA(const ParsedDeviceAddress&, Interface::SysMod::Command::ATARequest&, CacheMode) override { return routeAnswer(false); }
    bool sendCSMI(const ParsedDeviceAddress&, const unsigned char&) override { return false; }
    Completion sendNVMe(const ParsedDeviceAddress&, Interface::SysMod::Command::NVMERequest&) override { return routeAnswer(false); }
    Completion sendLogicalIO(const ParsedDeviceAddress&, Interface::SysMod::Command::LogicalIORequest&) override { return routeAnswer(false); }

private:
    std::vector<std::string> m_controllers;
    std::vector<std::string> m_others;
    ScopedTransportRoute m_installed;
};

} // namespace DiscoveryTest
