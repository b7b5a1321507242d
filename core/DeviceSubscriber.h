#pragma once

#include "common/List.h"
#include "common/SharedPtr.h"

namespace Core {

class Device;

typedef Common::list<Common::shared_ptr<Device> > DeviceList;

// Receives the devices that a discovery finds.
class DeviceSubscriber {
public:
    virtual ~DeviceSubscriber() {}
    virtual bool AddDevice(Common::shared_ptr<Device> device) = 0;
    virtual DeviceList::iterator RemoveDevice(Common::shared_ptr<Device> device) = 0;
};

} // namespace Core
