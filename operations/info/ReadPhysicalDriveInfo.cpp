#include "operations/info/ReadPhysicalDriveInfo.h"

#include "core/OperationReturn.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"

namespace Operations {

// The work of this operation is not built yet: its visits say so rather than succeed.

ReadPhysicalDriveInfo::ReadPhysicalDriveInfo() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION)
{
}

Core::OperationReturn ReadPhysicalDriveInfo::visit(Schema::PhysicalDrive&)
{
    return Core::OperationReturn(
        Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_NOT_SUPPORTED);
}

std::string ReadPhysicalDriveInfo::pNameImpl() const
{
    return Interface::StorageMod::PhysicalDrive::OPERATION_READ_PHYSICAL_DRIVE_INFO;
}

int ReadPhysicalDriveInfo::pTypeImpl() const
{
    return TYPE_READ;
}

} // namespace Operations
