#include "operations/info/ReadArrayControllerBootableStatus.h"

#include "core/OperationReturn.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"

namespace Operations {

// The work of this operation is not built yet: its visits say so rather than succeed.

ReadArrayControllerBootableStatus::ReadArrayControllerBootableStatus()
    : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION)
{
}

Core::OperationReturn ReadArrayControllerBootableStatus::visit(Schema::ArrayController&)
{
    return Core::OperationReturn(
        Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_NOT_SUPPORTED);
}

std::string ReadArrayControllerBootableStatus::pNameImpl() const
{
    return Interface::StorageMod::ArrayController::OPERATION_READ_ARRAY_CONTROLLER_BOOTABLE_STATUS;
}

int ReadArrayControllerBootableStatus::pTypeImpl() const
{
    return TYPE_READ;
}

} // namespace Operations
