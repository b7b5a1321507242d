#include "operations/control/SendATACommand.h"

#include "core/OperationReturn.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"

namespace Operations {

// The work of this operation is not built yet: its visits say so rather than succeed.

SendATACommand::SendATACommand() : Core::DeviceOperation(MASK_NO_PASS)
{
}

Core::OperationReturn SendATACommand::visit(Core::Device&)
{
    return Core::OperationReturn(
        Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_NOT_SUPPORTED);
}

std::string SendATACommand::pNameImpl() const
{
    return Interface::StorageMod::Device::OPERATION_SEND_ATA_COMMAND;
}

int SendATACommand::pTypeImpl() const
{
    return TYPE_READ;
}

} // namespace Operations
