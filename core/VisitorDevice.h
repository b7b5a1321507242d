#pragma once

#include "core/OperationReturn.h"

namespace Core {

class Device;

// A visitor over the device tree. An operation is one; unless it replaces visit, it hands
// itself back to the device, whose kind casts it to that kind's own visitor interface.
class VisitorDevice {
public:
    virtual ~VisitorDevice() {}
    virtual OperationReturn visit(Device& device);
};

} // namespace Core
