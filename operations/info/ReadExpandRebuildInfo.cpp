#include "operations/info/ReadExpandRebuildInfo.h"

#include "core/OperationReturn.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"

namespace Operations {

// The work of this operation is not built yet: its visits say so rather than succeed.

ReadExpandRebuildInfo::ReadExpandRebuildInfo() : Core::DeviceOperation(MASK_NO_PASS)
{
}

Core::OperationReturn ReadExpandRebuildInfo::visit(Schema::LogicalDrive&)
{
    return Core::OperationReturn(
        Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_NOT_SUPPORTED);
}

std::string ReadExpandRebuildInfo::pNameImpl() const
{
    return Interface::StorageMod::LogicalDrive::OPERATION_READ_EXPAND_REBUILD_INFO;
}

int ReadExpandRebuildInfo::pTypeImpl() const
{
    return TYPE_READ;
}

} // namespace Operations
