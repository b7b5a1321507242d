/*
 * Keeps one installed route in a file-local pointer, which setTransportRoute swaps and
 * transportRoute reads.
 */
#include "schema/TransportRoute.h"

namespace Schema {

namespace {

TransportRoute* installedRoute = nullptr;

} // namespace

TransportRoute::~TransportRoute() = default;

TransportRoute* transportRoute()
{
    return installedRoute;
}

TransportRoute* setTransportRoute(TransportRoute* route)
{
    TransportRoute* previous = installedRoute;
    installedRoute = route;
    return previous;
}

} // namespace Schema
