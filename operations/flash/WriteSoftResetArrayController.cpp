/*
 * Sends one BMIC soft-reset command that moves no data. The result is success whatever the command
 * did, because execute's outcome is never looked at.
 */
#include "operations/flash/WriteSoftResetArrayController.h"

#include "commands/BmicTraits.h"
#include "commands/ControllerCommand.h"
#include "core/OperationReturn.h"
#include "core/vocabulary/FlashMod.h"
#include "core/vocabulary/ZOLTMod.h"
#include "schema/ArrayController.h"

namespace Operations {

WriteSoftResetArrayController::WriteSoftResetArrayController() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION)
{
}

Core::OperationReturn WriteSoftResetArrayController::visit(Schema::ArrayController& controller)
{
    NoTransferControllerCommand<SoftResetControllerTrait> reset;
    // Unlike the other operations here, the command runs without executeAndReport. Nothing from it
    // reaches the result.
    reset.execute(static_cast<BMICDevice&>(controller));
    return Core::OperationReturn(Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
}

std::string WriteSoftResetArrayController::pNameImpl() const
{
    return Interface::FlashMod::ArrayController::OPERATION_WRITE_SOFT_RESET_ARRAY_CONTROLLER;
}

int WriteSoftResetArrayController::pTypeImpl() const
{
    return TYPE_WRITE;
}

} // namespace Operations
