#include "commands/transports/TransportInstallation.h"

#include "commands/transports/CommandCache.h"
#include "commands/transports/CommandTransportRoute.h"

namespace Transports {

void installCommandTransports()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    TransportRoute::install(std::make_shared<CommandTransportRoute>());
    StorageAdapterIterator::InstallRoute(&CommandCache::discoverStorageAdapters);
}

ScopedCommandTransports::ScopedCommandTransports()
    : m_route(std::make_shared<CommandTransportRoute>()),
      m_previousDiscoverer(StorageAdapterIterator::InstallRoute(&CommandCache::discoverStorageAdapters))
{
    CommandCache::reset();
}

ScopedCommandTransports::~ScopedCommandTransports()
{
    CommandCache::reset();
    StorageAdapterIterator::InstallRoute(m_previousDiscoverer);
}

} // namespace Transports
