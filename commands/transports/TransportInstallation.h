#pragma once

#include "core/transports/TransportRoute.h"

// The command layer's route (commands/transports/CommandTransportRoute.h) installed: by the
// program's start-up for the process, or by a test for a scope.
namespace Transports {

// Start-up: the device kinds' transports send, and discovery lists the storage adapters,
// through the reply cache. Installed once, before anything is discovered.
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
