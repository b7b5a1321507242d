#ifndef CORE_ATTRIBUTEPUBLISHER_H
#define CORE_ATTRIBUTEPUBLISHER_H

namespace Core {

// Marks a class that produces attributes.
class AttributePublisher {
public:
    virtual ~AttributePublisher() {}
};

} // namespace Core

#endif
