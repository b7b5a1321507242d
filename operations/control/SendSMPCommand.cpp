#include "operations/control/SendSMPCommand.h"

#include "core/OperationReturn.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"

namespace Operations {

// The work of this operation is not built yet: its visits say so rather than succeed.

SendSMPCommand::SendSMPCommand() : Core::DeviceOperation(MASK_NO_PASS)
{
}

Core::OperationReturn SendSMPCommand::visit(Schema::Expander&)
{
    return Core::OperationReturn(
        Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_NOT_SUPPORTED);
}

std::string SendSMPCommand::pNameImpl() const
{
    return Interface::StorageMod::Device::OPERATION_SEND_SMP_COMMAND;
}

int SendSMPCommand::pTypeImpl() const
{
    return TYPE_READ;
}

} // namespace Operations
