#pragma once

#include "common/SharedPtr.h"

namespace Core {

class Device;

// Hands out the one live root of the process: a module root, created and refreshed on
// the first call; later calls return the same root.
class DeviceFactory {
public:
    virtual Common::shared_ptr<Device> GetRoot();
    // The root if one was created, else null; never creates (nor refreshes) one, so it is
    // safe while a re-enumeration holds the process-wide lock.
    static Common::shared_ptr<Device> ExistingRoot();
    virtual ~DeviceFactory() {}
};

} // namespace Core
