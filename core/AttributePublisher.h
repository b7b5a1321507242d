#pragma once

namespace Core {

// Marks a class that produces attributes.
class AttributePublisher {
public:
    virtual ~AttributePublisher() {}
};

} // namespace Core
