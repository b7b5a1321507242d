/*
 * Dispatches the visit through the device's operation-source side, which calls back into this
 * visitor.
 */
#include "core/VisitorDevice.h"

#include "core/Device.h"

namespace Core {

OperationReturn VisitorDevice::visit(Device& device)
{
    OperationSource& source = device;
    return source.Accept(*this);
}

} // namespace Core
