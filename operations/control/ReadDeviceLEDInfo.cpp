#include "operations/control/ReadDeviceLEDInfo.h"

#include "core/OperationReturn.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"

namespace Operations {

// The work of this operation is not built yet: its visits say so rather than succeed.

ReadDeviceLEDInfo::ReadDeviceLEDInfo() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION)
{
}

Core::OperationReturn ReadDeviceLEDInfo::visit(Schema::ArrayController&)
{
    return Core::OperationReturn(
        Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_NOT_SUPPORTED);
}

std::string ReadDeviceLEDInfo::pNameImpl() const
{
    return Interface::StorageMod::ArrayController::OPERATION_READ_DEVICE_LED_INFO;
}

int ReadDeviceLEDInfo::pTypeImpl() const
{
    return TYPE_WRITE;
}

} // namespace Operations
