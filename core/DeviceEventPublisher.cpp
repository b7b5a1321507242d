/*
 * Keeps an ordered list of event subscribers to hand devices to. A scoped helper swaps the
 * process-wide publisher that Device holds for the life of a scope.
 */
#include "core/DeviceEventPublisher.h"

#include "core/Device.h"

namespace Core {

DeviceEventPublisher::DeviceEventPublisher() {}

DeviceEventPublisher::~DeviceEventPublisher() {}

bool DeviceEventPublisher::HasSubscriber(const Common::shared_ptr<DeviceEventSubscriber>& subscriber) const
{
    for (Common::list<Common::shared_ptr<DeviceEventSubscriber> >::const_iterator it = m_subscribers.begin();
         it != m_subscribers.end(); ++it) {
        // Subscribers are told apart by address, so the same object offered twice is added once.
        if (it->get() == subscriber.get())
            return true;
    }
    return false;
}

void DeviceEventPublisher::AddSubscriber(const Common::shared_ptr<DeviceEventSubscriber>& subscriber)
{
    if (!HasSubscriber(subscriber))
        m_subscribers.push_back(subscriber);
}

void DeviceEventPublisher::Publish(const Common::shared_ptr<Device>& device)
{
    // Runs each subscriber's handler in turn, on the calling thread.
    for (Common::list<Common::shared_ptr<DeviceEventSubscriber> >::iterator it = m_subscribers.begin();
         it != m_subscribers.end(); ++it)
        (*it)->OnDeviceEvent(device);
}

ScopedDeviceEventPublisher::ScopedDeviceEventPublisher()
    : ScopedDeviceEventPublisher(Common::shared_ptr<DeviceEventPublisher>(new DeviceEventPublisher()))
{
}

// The previous publisher, null included, is kept so the destructor can put it back.
ScopedDeviceEventPublisher::ScopedDeviceEventPublisher(const Common::shared_ptr<DeviceEventPublisher>& publisher)
    : m_previous(Device::sm_deviceEventPublisher)
{
    Device::sm_deviceEventPublisher = publisher;
}

ScopedDeviceEventPublisher::~ScopedDeviceEventPublisher()
{
    Device::sm_deviceEventPublisher = m_previous;
}

} // namespace Core
