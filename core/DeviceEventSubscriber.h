#pragma once

#include "common/SharedPtr.h"

namespace Core {

class Device;

// Told about a device, for instance one whose re-enumeration is about to start.
class DeviceEventSubscriber {
public:
    virtual ~DeviceEventSubscriber() {}
    virtual void OnDeviceEvent(Common::shared_ptr<Device> device) = 0;
};

} // namespace Core
