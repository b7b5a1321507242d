#pragma once

#include "core/transports/TransportRoute.h"
#include "sysmod/discovery/StorageAdapterIterator.h"

#include <memory>

namespace Transports {

// Start-up: the device kinds' transports send through the command layer's route, and the
// storage-adapter iterator discovers through the reply cache. Later calls change nothing.
void installCommandTransports();

// The same for the lifetime of a scope (a test); what was installed before comes back after.
// The reply cache is emptied and switched off on entry and again on exit.
class ScopedCommandTransports {
public:
    ScopedCommandTransports();
    ~ScopedCommandTransports();
    ScopedCommandTransports(const ScopedCommandTransports&) = delete;
    ScopedCommandTransports& operator=(const ScopedCommandTransports&) = delete;

private:
    ScopedTransportRoute m_route;
    StorageAdapterIterator::Discoverer m_previousDiscoverer;
};

} // namespace Transports
