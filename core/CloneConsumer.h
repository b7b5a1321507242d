#pragma once

namespace Core {

// Marks a holder of a copied device tree.
class CloneConsumer {
public:
    virtual ~CloneConsumer() {}
};

} // namespace Core
