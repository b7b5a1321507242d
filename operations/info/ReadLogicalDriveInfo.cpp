#include "operations/info/ReadLogicalDriveInfo.h"

#include "core/OperationReturn.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"

namespace Operations {

// The work of this operation is not built yet: its visits say so rather than succeed.

ReadLogicalDriveInfo::ReadLogicalDriveInfo() : Core::DeviceOperation(MASK_EVERY_PASS)
{
}

Core::OperationReturn ReadLogicalDriveInfo::visit(Schema::LogicalDrive&)
{
    return Core::OperationReturn(
        Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_NOT_SUPPORTED);
}

std::string ReadLogicalDriveInfo::pNameImpl() const
{
    return Interface::StorageMod::LogicalDrive::OPERATION_READ_LOGICAL_DRIVE_INFO;
}

int ReadLogicalDriveInfo::pTypeImpl() const
{
    return TYPE_READ;
}

} // namespace Operations
