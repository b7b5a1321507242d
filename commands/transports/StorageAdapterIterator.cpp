/*
 * Fills the four adapter lists, either from the installed transport route or from operating-system
 * discovery filtered by a predicate. The predicate classifies each adapter by its driver. Listed
 * drivers keep their listed kind, and family and aacraid controllers must also pass the name
 * check. Blacklisted drivers are dropped, and anything else is reported as a generic adapter.
 */
#include "commands/transports/StorageAdapterIterator.h"

#include "common/NumberParsing.h"
#include "sysmod/requests/TransportRoute.h"
#include "identity/ControllerNameLookup.h"
#include "sysmod/discovery/AllowedControllers.h"

#include <string>

namespace Discovery = Interface::SysMod::Discovery;

StorageAdapterIterator::StorageAdapterIterator()
{
    TransportRoute* route = TransportRoute::current();
    if (route != nullptr && route->listStorageAdapters(*this))
        return;
    IteratorDiscoveryPredicate predicate;
    Discovery::DiscoverStorageAdapters(m_controllers, m_csmiHbas, m_nvmeDevices, m_otherAdapters, predicate);
}

bool StorageAdapterIterator::IteratorDiscoveryPredicate::Evaluate(const DeviceAddressFields& fields,
                                                                  Discovery::EnStorageAdapterType& kind)
{
    unsigned int board = 0;
    unsigned int pci = 0;
    // Both identifier fields must parse as hex, with a result of 0, before the whitelist is
    // consulted; a parse failure skips straight to the blacklist test.
    if (HexToUInt32(fields[DeviceAddress::FIELD_PCI_SUBSYSTEM_IDS], board) == 0 &&
        HexToUInt32(fields[DeviceAddress::FIELD_PCI_IDS], pci) == 0) {
        const auto listed = Discovery::StorageAdapterDriverWhiteList.find(fields[DeviceAddress::FIELD_DRIVER]);
        if (listed != Discovery::StorageAdapterDriverWhiteList.end()) {
            kind = listed->second;
            if (kind != Discovery::FamilyController && kind != Discovery::AacraidController)
                return true;
            // A family controller whose name is empty or not allowed falls through to the
            // blacklist test, and when kept it has its kind overwritten with the generic one.
            const std::string name = getControllerName(std::to_string(board), std::to_string(pci));
            if (!name.empty() && Interface::SysMod::AllowedControllers::IsAllowed(name))
                return true;
        }
    }
    if (Discovery::StorageAdapterDriverBlackList.find(fields[DeviceAddress::FIELD_DRIVER]) !=
        Discovery::StorageAdapterDriverBlackList.end())
        return false;
    kind = Discovery::GenericAdapter;
    return true;
}
