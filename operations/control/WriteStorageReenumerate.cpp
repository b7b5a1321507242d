#include "operations/control/WriteStorageReenumerate.h"

#include "core/OperationReturn.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"

namespace Operations {

// The work of this operation is not built yet: its visits say so rather than succeed.

WriteStorageReenumerate::WriteStorageReenumerate() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION)
{
}

Core::OperationReturn WriteStorageReenumerate::visit(Core::Device&)
{
    return Core::OperationReturn(
        Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_NOT_SUPPORTED);
}

std::string WriteStorageReenumerate::pNameImpl() const
{
    return Interface::StorageMod::Device::OPERATION_WRITE_REENUMERATE;
}

int WriteStorageReenumerate::pTypeImpl() const
{
    return TYPE_WRITE;
}

} // namespace Operations
