#include "operations/info/ReadArrayControllerInfo.h"

#include "core/OperationReturn.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"

namespace Operations {

// The work of this operation is not built yet: its visits say so rather than succeed.

ReadArrayControllerInfo::ReadArrayControllerInfo() : Core::DeviceOperation(MASK_EVERY_PASS)
{
}

Core::OperationReturn ReadArrayControllerInfo::visit(Schema::ArrayController&)
{
    return Core::OperationReturn(
        Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_NOT_SUPPORTED);
}

std::string ReadArrayControllerInfo::pNameImpl() const
{
    return Interface::StorageMod::ArrayController::OPERATION_READ_ARRAY_CONTROLLER_INFO;
}

int ReadArrayControllerInfo::pTypeImpl() const
{
    return TYPE_READ;
}

} // namespace Operations
