/*
 * Installs the command-layer route for the process or for one scope, and empties the reply cache
 * around a scope so that replies cached inside it do not outlive it.
 */
#include "commands/transports/TransportInstallation.h"

#include "commands/transports/CommandCache.h"
#include "commands/transports/CommandTransportRoute.h"

namespace Transports {

void installCommandTransports()
{
    if (!TransportRoute::current())
        TransportRoute::install(std::make_shared<CommandTransportRoute>());
}

ScopedCommandTransports::ScopedCommandTransports() : m_route(std::make_shared<CommandTransportRoute>())
{
    CommandCache::reset();
}

ScopedCommandTransports::~ScopedCommandTransports()
{
    CommandCache::reset();
}

} // namespace Transports
