#include "operations/control/WriteSetCapabilityMask.h"

#include "core/OperationReturn.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"

namespace Operations {

// The work of this operation is not built yet: its visits say so rather than succeed.

WriteSetCapabilityMask::WriteSetCapabilityMask() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION)
{
}

Core::OperationReturn WriteSetCapabilityMask::visit(Schema::ModRoot&)
{
    return Core::OperationReturn(
        Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_NOT_SUPPORTED);
}

std::string WriteSetCapabilityMask::pNameImpl() const
{
    return Interface::StorageMod::ModRoot::OPERATION_WRITE_SET_CAPABILITY_MASK;
}

int WriteSetCapabilityMask::pTypeImpl() const
{
    return TYPE_WRITE;
}

} // namespace Operations
