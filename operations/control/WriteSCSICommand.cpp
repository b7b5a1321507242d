#include "operations/control/WriteSCSICommand.h"

#include "core/OperationReturn.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"

namespace Operations {

// The work of this operation is not built yet: its visits say so rather than succeed.

WriteSCSICommand::WriteSCSICommand() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION)
{
}

Core::OperationReturn WriteSCSICommand::visit(Core::Device&)
{
    return Core::OperationReturn(
        Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_NOT_SUPPORTED);
}

std::string WriteSCSICommand::pNameImpl() const
{
    return Interface::StorageMod::Device::OPERATION_WRITE_SCSI_COMMAND;
}

int WriteSCSICommand::pTypeImpl() const
{
    return TYPE_WRITE;
}

} // namespace Operations
