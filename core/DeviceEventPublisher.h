#pragma once

#include "common/List.h"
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

} // namespace Core
