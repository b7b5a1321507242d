#include "operations/control/WriteAllowedControllerDiscovery.h"

#include "core/OperationReturn.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"

namespace Operations {

// The work of this operation is not built yet: its visits say so rather than succeed.

WriteAllowedControllerDiscovery::WriteAllowedControllerDiscovery()
    : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION)
{
}

Core::OperationReturn WriteAllowedControllerDiscovery::visit(Schema::ModRoot&)
{
    return Core::OperationReturn(
        Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_NOT_SUPPORTED);
}

std::string WriteAllowedControllerDiscovery::pNameImpl() const
{
    return Interface::StorageMod::ModRoot::OPERATION_WRITE_ALLOWED_CONTROLLER_DISCOVERY;
}

int WriteAllowedControllerDiscovery::pTypeImpl() const
{
    return TYPE_WRITE;
}

} // namespace Operations
