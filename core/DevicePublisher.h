#pragma once

namespace Core {

// Marks a class that produces devices and hands them to a device's subscriber side.
class DevicePublisher {
public:
    virtual ~DevicePublisher() {}
};

} // namespace Core
