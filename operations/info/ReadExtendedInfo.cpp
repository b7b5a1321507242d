#include "operations/info/ReadExtendedInfo.h"

#include "core/OperationReturn.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"

namespace Operations {

// The work of this operation is not built yet: its visits say so rather than succeed.

ReadExtendedInfo::ReadExtendedInfo() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION)
{
}

Core::OperationReturn ReadExtendedInfo::visit(Schema::PhysicalDrive&)
{
    return Core::OperationReturn(
        Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_NOT_SUPPORTED);
}

Core::OperationReturn ReadExtendedInfo::visit(Schema::NonVeltraPhysicalDrive&)
{
    return Core::OperationReturn(
        Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_NOT_SUPPORTED);
}

std::string ReadExtendedInfo::pNameImpl() const
{
    return Interface::StorageMod::PhysicalDrive::OPERATION_READ_EXTENDED_INFO;
}

int ReadExtendedInfo::pTypeImpl() const
{
    return TYPE_READ;
}

} // namespace Operations
