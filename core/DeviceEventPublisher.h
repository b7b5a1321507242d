#pragma once

#include "common/List.h"
#include "common/NonCopyable.h"
#include "common/SharedPtr.h"
#include "core/DeviceEventSubscriber.h"

namespace Core {

// Hands a device to its subscribers, in order of subscription, each at most once.
class DeviceEventPublisher {
public:
    DeviceEventPublisher();
    virtual ~DeviceEventPublisher();

    bool HasSubscriber(const Common::shared_ptr<DeviceEventSubscriber>& subscriber) const;
    void AddSubscriber(const Common::shared_ptr<DeviceEventSubscriber>& subscriber);
    void Publish(const Common::shared_ptr<Device>& device);

private:
    Common::list<Common::shared_ptr<DeviceEventSubscriber> > m_subscribers;
};

// Installs a publisher as the one re-enumeration notifies (by default a new one without
// subscribers) for the lifetime of a scope, then restores the previous one. Install and
// restore on a thread that no re-enumeration runs beside.
class ScopedDeviceEventPublisher : private Common::NonCopyable {
public:
    ScopedDeviceEventPublisher();
    explicit ScopedDeviceEventPublisher(const Common::shared_ptr<DeviceEventPublisher>& publisher);
    ~ScopedDeviceEventPublisher() override;

private:
    Common::shared_ptr<DeviceEventPublisher> m_previous;
};

} // namespace Core
