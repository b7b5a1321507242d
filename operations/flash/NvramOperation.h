#pragma once

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "core/FilterReturn.h"
#include "core/OperationDeclarations.h"
#include "schema/Visitors.h"

#include <cstdint>

namespace Operations {

// What the operations on the NVRAM devices of an array controller's I2C bus share: the size of
// such a device, their passes (top down and through associations) and their filter: the
// controller's status and family, then the operation's own rule, then the verdict of its
// capability tree (which says when no device was found).
class NvramOperation : public Schema::VisitorArrayController, public Core::DeviceOperation, public Core::CapabilityPublisher {
public:
    static constexpr std::uint32_t NVRAM_BYTES = 256;

    // Whether the operation refuses a controller of a family with such devices; by default it
    // does not.
    virtual bool refuses(const Common::shared_ptr<Core::Device>& controller, Core::FilterReturn& verdict) const;

    QV_OPERATION_FILTER;

protected:
    NvramOperation();
};

} // namespace Operations
