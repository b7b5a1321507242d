#pragma once

namespace Core {

class AttributeSource;

// Marks a producer of change events.
class EventPublisher {
public:
    virtual ~EventPublisher() {}
};

// Receives change events, synchronously, on the thread that finds them. An event lives
// only during the call; a subscriber that needs it later copies it.
class EventSubscriber {
public:
    virtual ~EventSubscriber() {}
    virtual void OnEvent(AttributeSource& event) = 0;
};

} // namespace Core
