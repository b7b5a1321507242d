#include "operations/control/ReadBMICCommand.h"

#include "core/OperationReturn.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"

namespace Operations {

// The work of this operation is not built yet: its visits say so rather than succeed.

ReadBMICCommand::ReadBMICCommand() : Core::DeviceOperation(MASK_NO_PASS)
{
}

Core::OperationReturn ReadBMICCommand::visit(Core::Device&)
{
    return Core::OperationReturn(
        Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_NOT_SUPPORTED);
}

std::string ReadBMICCommand::pNameImpl() const
{
    return Interface::StorageMod::Device::OPERATION_READ_BMIC_COMMAND;
}

int ReadBMICCommand::pTypeImpl() const
{
    return TYPE_WRITE;
}

} // namespace Operations
