#pragma once

#include "common/Map.h"
#include "common/SharedPtr.h"
#include "core/AttributeValue.h"
#include "core/CloneConsumer.h"
#include "core/Device.h"
#include "core/EventDelta.h"

#include <string>

namespace Core {

// A pluggable producer of change events.
class EventSource {
public:
    virtual ~EventSource() = default;
};

// The opaque value a client hands through a subscription; never read by the framework.
struct EventContext {
};

typedef Common::map<std::string, Core::AttributeValue> EventSourceAttributes;

// A source of events about devices.
class DeviceEventSource : public EventSource {
public:
    virtual bool Accepts(Common::shared_ptr<Core::Device> device) = 0;
    virtual void Subscribe(EventSourceAttributes& attributes, Common::shared_ptr<Core::Device> device,
                           Common::shared_ptr<Core::EventSubscriber> subscriber,
                           Common::shared_ptr<EventContext> context) = 0;
    virtual void Unsubscribe(Common::shared_ptr<Core::Device> device,
                             Common::shared_ptr<Core::EventSubscriber> subscriber) = 0;
};

} // namespace Core

class EventSourceCreatorBase {
public:
    virtual ~EventSourceCreatorBase() = default;
    // A new source, owned by the caller.
    virtual Core::EventSource* Create() = 0;
};

template <class T>
class EventSourceCreator : public EventSourceCreatorBase {
public:
    Core::EventSource* Create() override { return new T(); }
};
