#include "sysmod/requests/TransportRoute.h"

#include <utility>

namespace {

// Written at start-up and by test scopes, while no command is in flight; the sending
// threads only read it.
std::shared_ptr<TransportRoute>& installedRoute()
{
    static std::shared_ptr<TransportRoute> route;
    return route;
}

} // namespace

TransportRoute::~TransportRoute() = default;

bool TransportRoute::listStorageAdapters(StorageAdapterIterator&)
{
    return false;
}

TransportRoute* TransportRoute::current()
{
    return installedRoute().get();
}

std::shared_ptr<TransportRoute> TransportRoute::install(std::shared_ptr<TransportRoute> route)
{
    std::shared_ptr<TransportRoute> previous = std::move(installedRoute());
    installedRoute() = std::move(route);
    return previous;
}

ScopedTransportRoute::ScopedTransportRoute(std::shared_ptr<TransportRoute> route)
    : m_previous(TransportRoute::install(std::move(route)))
{
}

ScopedTransportRoute::~ScopedTransportRoute()
{
    TransportRoute::install(std::move(m_previous));
}
