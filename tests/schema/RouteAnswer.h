#pragma once

#include "sysmod/requests/TransportRoute.h"

// The completion a test route hands up for an answer it decided itself: delivered cleanly or
// not. The statuses it wrote stay in the request, where the command reads them.
inline TransportRoute::Completion routeAnswer(bool deliveredCleanly)
{
    TransportRoute::Completion completion;
    completion.delivered = deliveredCleanly;
    return completion;
}
