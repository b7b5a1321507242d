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

    typedef void (*Discoverer)(Common::list<std::string>& controllers, Common::list<std::string>& csmiHbas,
                               Common::list<std::string>& nvmeDevices, Common::list<std::string>& otherAdapters,
                               Interface::SysMod::Discovery::StorageAdapterDiscoveryPredicate& predicate);

    // Fills the lists through the installed route with a predicate of its own.
    StorageAdapterIterator();

    // The route the lists are filled through: the discovery itself unless the command reply
    // cache, which lives above this layer, installed itself to keep and replay the result.
    // Returns the previous route.
    static Discoverer InstallRoute(Discoverer route);

    Common::list<std::string> m_controllers;
    Common::list<std::string> m_csmiHbas;
    Common::list<std::string> m_nvmeDevices;
    Common::list<std::string> m_otherAdapters;

private:
    static Discoverer sm_route;
};
