#pragma once

#include "common/SharedPtr.h"
#include "core/AttributePublisher.h"
#include "core/AttributeValue.h"
#include "core/EventSubscriber.h"

#include <string>

namespace Core {
class Device;
} // namespace Core

// Turns the difference between two versions of a device subtree into change events:
// devices that appeared, devices that disappeared, and attributes that appeared,
// disappeared or changed. Events come in pre-order: a pair's own events, then those of
// the old children in their order, then those of the new children that matched nothing.
class EventDelta : public Core::AttributePublisher, public Core::EventPublisher {
public:
    ~EventDelta() override;

    void compareDeviceTrees(Common::shared_ptr<Core::EventSubscriber> subscriber,
                            Common::shared_ptr<Core::Device> oldDevice, Common::shared_ptr<Core::Device> newDevice);
    void compareDeviceAttributes(Common::shared_ptr<Core::EventSubscriber> subscriber,
                                 Common::shared_ptr<Core::Device> oldDevice, Common::shared_ptr<Core::Device> newDevice);
    // Exactly one of the two devices is given.
    void addDeviceAddedOrDeletedEvent(Common::shared_ptr<Core::EventSubscriber> subscriber,
                                      Common::shared_ptr<Core::Device> oldDevice,
                                      Common::shared_ptr<Core::Device> newDevice);
    void makeDeviceEvent(Common::shared_ptr<Core::EventSubscriber> subscriber, Common::shared_ptr<Core::Device> device,
                         std::string qualifier, std::string attributeName, Core::AttributeValue oldValue,
                         Core::AttributeValue newValue);
};
