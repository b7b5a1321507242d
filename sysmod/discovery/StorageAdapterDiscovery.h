#pragma once

#include "common/Containers.h"
#include "sysmod/discovery/StorageAdapterKind.h"
#include "sysmod/requests/DeviceAddress.h"

#include <string>

namespace Interface {
namespace SysMod {
namespace Discovery {

typedef Common::map<std::string, EnStorageAdapterType> StorageAdapterDriverMap;

// Drivers whose adapters discovery classifies, filled with the known drivers by the first
// discovery when empty (a caller that filled it first keeps its own rows).
extern StorageAdapterDriverMap StorageAdapterDriverWhiteList;
// Drivers whose adapters are never reported. Nothing fills it.
extern StorageAdapterDriverMap StorageAdapterDriverBlackList;

// Decides whether an adapter (its 27 record fields) is reported, and as what.
class StorageAdapterDiscoveryPredicate {
public:
    virtual ~StorageAdapterDiscoveryPredicate() = default;
    // The base accepts every adapter as a generic one.
    virtual bool Evaluate(const DeviceAddressFields& fields, EnStorageAdapterType& kind);
};

// Walks the PCI devices of the storage classes and the SCSI hosts no PCI device explained,
// and appends one record per reported adapter to the list of its kind. The lists are never
// cleared; nothing fails as a whole, an adapter that cannot be read is left out.
void DiscoverStorageAdapters(Common::list<std::string>& controllers, Common::list<std::string>& csmiHbas,
                             Common::list<std::string>& nvmeDevices, Common::list<std::string>& otherAdapters,
                             StorageAdapterDiscoveryPredicate& predicate);

// The ten upper-case hexadecimal digits of a PCI directory name "DDDD:BB:DD.F" (domain, bus,
// device, "0" and the function); false for a name of any other form.
bool PciLocation(const std::string& directoryName, std::string& location);

} // namespace Discovery
} // namespace SysMod
} // namespace Interface
