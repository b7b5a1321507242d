#ifndef CORE_DEVICEFACTORY_H
#define CORE_DEVICEFACTORY_H

#include "common/SharedPtr.h"

namespace Core {

class Device;

// Hands out the one live root of the process: a module root, created and refreshed on
// the first call; later calls return the same root.
class DeviceFactory {
public:
    virtual Common::shared_ptr<Device> GetRoot();
    virtual ~DeviceFactory() {}
};

} // namespace Core

#endif
