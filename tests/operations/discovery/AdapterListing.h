#pragma once

#include "core/transports/TransportRoute.h"
#include "sysmod/transport/DeviceAddress.h"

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
    bool sendBMIC(const std::string&, BmicCommand&) override { return false; }
    bool sendSCSI(const std::string&, ScsiCommand&) override { return false; }
    bool sendSMP(const std::string&, SMPCommand&) override { return false; }
    bool rescan(const std::string&) override { return false; }
    bool sendATA(const std::string&, ATACommand&) override { return false; }
    bool sendCSMI(const std::string&, const unsigned char&) override { return false; }
    bool sendNVMe(const std::string&, NVMECommand&) override { return false; }
    bool sendLogicalIO(const std::string&, LogicalIOCommand&) override { return false; }

private:
    std::vector<std::string> m_controllers;
    std::vector<std::string> m_others;
    ScopedTransportRoute m_installed;
};

} // namespace DiscoveryTest
