#pragma once

#include "common/Containers.h"
#include "sysmod/discovery/StorageAdapterDiscovery.h"

#include <string>

// The storage adapters of the machine in four lists of device address records, as the
// discover operations walk them.
class StorageAdapterIterator {
public:
    // Accepts the listed drivers by their kind; a controller of the family (or aacraid) only
    // when its identifiers name a known controller that the allowed-controller setting lets
    // through, else it is reported as a generic adapter.
    class IteratorDiscoveryPredicate : public Interface::SysMod::Discovery::StorageAdapterDiscoveryPredicate {
    public:
        bool Evaluate(const DeviceAddressFields& fields,
                      Interface::SysMod::Discovery::EnStorageAdapterType& kind) override;
    };

    // Fills the lists through the installed transport route when the route keeps lists of its
    // own (the reply cache keeps and replays them), else straight from the operating system with
    // the predicate above.
    StorageAdapterIterator();

    Common::list<std::string> m_controllers;
    Common::list<std::string> m_csmiHbas;
    Common::list<std::string> m_nvmeDevices;
    Common::list<std::string> m_otherAdapters;
};
