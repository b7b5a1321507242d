/*
 * Pass-through operation that runs a caller-built BmicCommand on a device's controller transport.
 * visit first requires the argument to be present, then sends the command only if the device is a
 * BMICDevice. The filter reports the operation unavailable on other devices, where visit returns
 * an untouched result.
 */
#include "operations/control/ReadBMICCommand.h"

#include "commands/BmicCommand.h"
#include "core/Device.h"
#include "core/OperationReturn.h"
#include "core/vocabulary/StorageMod.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/control/PassThroughArguments.h"
#include "schema/vocabulary/ControlNames.h"

namespace Operations {

namespace DeviceNames = Interface::StorageMod::Device;

ReadBMICCommand::ReadBMICCommand() : Core::DeviceOperation(MASK_NO_PASS) {}

Core::OperationReturn ReadBMICCommand::visit(Core::Device& device)
{
    Core::OperationReturn result;
    // The missing-argument check comes before the transport check, so even a device without a
    // controller transport gets ARGUMENT_MISSING.
    if (!hasArgument(DeviceNames::ATTR_NAME_BMIC_COMMAND)) {
        setArgumentStatus(Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_ARGUMENT_MISSING,
                          DeviceNames::ATTR_NAME_BMIC_COMMAND, result);
        return result;
    }
    if (BMICDevice* transport = dynamic_cast<BMICDevice*>(&device))
        sendCommandArgument<BmicCommand>(*this, DeviceNames::ATTR_NAME_BMIC_COMMAND, *transport, result);
    return result;
}

std::string ReadBMICCommand::pNameImpl() const
{
    return DeviceNames::OPERATION_READ_BMIC_COMMAND;
}

int ReadBMICCommand::pTypeImpl() const
{
    return TYPE_WRITE;
}

Common::shared_ptr<Core::Filter> ReadBMICCommand::pFilterImpl() const
{
    // The filter only tests whether the device is a BMICDevice; the reason text is what callers
    // see when it is not.
    return Common::shared_ptr<Core::Filter>(new TransportFilter<BMICDevice>(
        Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_A_BMIC_DEVICE));
}

} // namespace Operations
