#include "operations/control/AssociationPortDevice.h"

#include "core/OperationReturn.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"
#include "core/vocabulary/StorageMod.h"

namespace Operations {

// The work of this operation is not built yet: its visits say so rather than succeed.

AssociationPortDevice::AssociationPortDevice() : Core::DeviceAssociationOperation("")
{
}

Core::OperationReturn AssociationPortDevice::visit(Core::Device&)
{
    return Core::OperationReturn(
        Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_NOT_SUPPORTED);
}

std::string AssociationPortDevice::pNameImpl() const
{
    return Interface::StorageMod::Port::OPERATION_ASSOCIATION_PORT_DEVICE;
}

} // namespace Operations
