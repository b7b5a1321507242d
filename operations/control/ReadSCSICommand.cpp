/*
 * Pass-through operation that runs a caller-built ScsiCommand on a device's SCSI transport. visit
 * first requires the argument to be present, then sends the command only if the device is a
 * SCSIDevice. The filter reports the operation unavailable on other devices, where visit returns
 * an untouched result.
 */
#include "operations/control/ReadSCSICommand.h"

#include "commands/ScsiCommand.h"
#include "core/Device.h"
#include "core/OperationReturn.h"
#include "core/vocabulary/StorageMod.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/control/PassThroughArguments.h"
#include "schema/vocabulary/ControlNames.h"

namespace Operations {

namespace DeviceNames = Interface::StorageMod::Device;

ReadSCSICommand::ReadSCSICommand() : Core::DeviceOperation(MASK_NO_PASS) {}

Core::OperationReturn ReadSCSICommand::visit(Core::Device& device)
{
    Core::OperationReturn result;
    // The missing-argument check comes before the transport check, so even a device without SCSI
    // gets ARGUMENT_MISSING.
    if (!hasArgument(DeviceNames::ATTR_NAME_SCSI_COMMAND)) {
        setArgumentStatus(Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_ARGUMENT_MISSING,
                          DeviceNames::ATTR_NAME_SCSI_COMMAND, result);
        return result;
    }
    if (SCSIDevice* transport = dynamic_cast<SCSIDevice*>(&device))
        sendCommandArgument<ScsiCommand>(*this, DeviceNames::ATTR_NAME_SCSI_COMMAND, *transport, result);
    return result;
}

std::string ReadSCSICommand::pNameImpl() const
{
    return DeviceNames::OPERATION_READ_SCSI_COMMAND;
}

int ReadSCSICommand::pTypeImpl() const
{
    return TYPE_WRITE;
}

Common::shared_ptr<Core::Filter> ReadSCSICommand::pFilterImpl() const
{
    // The filter only tests whether the device is a SCSIDevice; the reason text is what callers
    // see when it is not.
    return Common::shared_ptr<Core::Filter>(new TransportFilter<SCSIDevice>(
        Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_A_SCSI_DEVICE));
}

} // namespace Operations
