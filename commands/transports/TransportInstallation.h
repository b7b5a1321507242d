#pragma once

#include "sysmod/requests/TransportRoute.h"

// The command layer's route (commands/transports/CommandTransportRoute.h) installed: by the
// report library's start-up for the process, or by a test for a scope.
namespace Transports {

// Start-up: the device kinds' transports send, and discovery lists the storage adapters,
// through the reply cache, unless a route is installed already (a test's, which then stays).
// Called before anything is discovered.
void installCommandTransports();

// The same for the lifetime of a scope (a test); the route installed before comes back after.
// The reply cache is emptied and switched off on entry and again on exit.
class ScopedCommandTransports {
public:
    ScopedCommandTransports();
    ~ScopedCommandTransports();
    ScopedCommandTransports(const ScopedCommandTransports&) = delete;
    ScopedCommandTransports& operator=(const ScopedCommandTransports&) = delete;

private:
    ScopedTransportRoute m_route;
};

} // namespace Transports
