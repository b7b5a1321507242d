#pragma once

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "core/OperationDeclarations.h"

#include <string>

namespace Operations {

// The command reply cache's settings. On the module root: the whole cache on or off and the
// state new controller entries start in; on an array controller: its own entry on or off, and
// a clear of what it holds. Other kinds succeed without a change. A missing argument changes
// nothing; any value other than the switching-on one means off (or no clear).
class WriteCacheSettings : public Core::DeviceOperation, public Core::CapabilityPublisher {
public:
    QV_OPERATION_ON_ANY_DEVICE(WriteCacheSettings);

    QV_OPERATION_CAPABILITY;
    // Offered on the module root always; on an array controller only while the cache is on and
    // holds an entry for it.
    QV_OPERATION_FILTER;
};

} // namespace Operations
