#include "operations/info/ReadArrayInfo.h"

#include "core/OperationReturn.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"

namespace Operations {

// The work of this operation is not built yet: its visits say so rather than succeed.

ReadArrayInfo::ReadArrayInfo() : Core::DeviceOperation(MASK_EVERY_PASS)
{
}

Core::OperationReturn ReadArrayInfo::visit(Schema::Array&)
{
    return Core::OperationReturn(
        Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_NOT_SUPPORTED);
}

std::string ReadArrayInfo::pNameImpl() const
{
    return Interface::StorageMod::Array::OPERATION_READ_ARRAY_INFO;
}

int ReadArrayInfo::pTypeImpl() const
{
    return TYPE_READ;
}

} // namespace Operations
