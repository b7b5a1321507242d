#ifndef CORE_CLONECONSUMER_H
#define CORE_CLONECONSUMER_H

namespace Core {

// Marks a holder of a copied device tree.
class CloneConsumer {
public:
    virtual ~CloneConsumer() {}
};

} // namespace Core

#endif
