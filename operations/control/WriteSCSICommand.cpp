/*
 * Implements the SCSI pass-through write. visit picks the argument form: it either wraps a bare
 * request record in a private command or hands the command argument to sendCommandArgument. Either
 * one is sent through the device's SCSI transport, and the outcome lands in the operation's
 * result. The filter is a TransportFilter on SCSIDevice, with the not-a-SCSI-device reason.
 */
#include "operations/control/WriteSCSICommand.h"

#include "commands/ScsiCommand.h"
#include "core/Device.h"
#include "core/OperationReturn.h"
#include "core/vocabulary/StorageMod.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/ArgumentStatus.h"
#include "operations/ExecuteAndReport.h"
#include "operations/control/PassThroughArguments.h"
#include "schema/vocabulary/ControlNames.h"

namespace Operations {

namespace {

namespace Return = Interface::ZOLTMod::OperationReturn;
namespace DeviceNames = Interface::StorageMod::Device;
using Interface::SysMod::Command::SCSIRequest;

// A one-call command around the caller's record. The pointer is not owned and must stay valid
// until send returns; visit keeps this by using the command only inside its own call.
class PrivateSCSICommand : public ScsiCommand {
public:
    explicit PrivateSCSICommand(SCSIRequest* callerRequest) : m_callerRequest(callerRequest) {}

    // The caller's record replaces what execute prepared, its timeout and sense buffer included.
    bool send(SCSIDevice& device) override
    {
        m_request = *m_callerRequest;
        return device.sendSCSI(*this);
    }

private:
    SCSIRequest* m_callerRequest;
};

} // namespace

WriteSCSICommand::WriteSCSICommand() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION) {}

Core::OperationReturn WriteSCSICommand::visit(Core::Device& device)
{
    Core::OperationReturn result;
    // A device that is not a SCSIDevice returns the default result untouched, with no argument
    // checked.
    SCSIDevice* transport = dynamic_cast<SCSIDevice*>(&device);
    if (transport == nullptr)
        return result;
    if (hasArgument(DeviceNames::ATTR_NAME_SCSI_REQUEST)) {
        SCSIRequest* request = argumentPointer<SCSIRequest>(*this, DeviceNames::ATTR_NAME_SCSI_REQUEST);
        // A request argument that yields no SCSIRequest pointer is reported as ARGUMENT_INVALID
        // before any command is built, so nothing is sent.
        if (request == nullptr) {
            setArgumentStatus(Return::ATTR_VALUE_STATUS_ARGUMENT_INVALID, DeviceNames::ATTR_NAME_SCSI_REQUEST, result);
            return result;
        }
        PrivateSCSICommand command(request);
        executeAndReport(command, *transport, result);
    } else if (!hasArgument(DeviceNames::ATTR_NAME_SCSI_COMMAND)) {
        setArgumentStatus(Return::ATTR_VALUE_STATUS_ARGUMENT_MISSING, DeviceNames::ATTR_NAME_SCSI_COMMAND, result);
    } else {
        sendCommandArgument<ScsiCommand>(*this, DeviceNames::ATTR_NAME_SCSI_COMMAND, *transport, result);
    }
    return result;
}

std::string WriteSCSICommand::pNameImpl() const
{
    return DeviceNames::OPERATION_WRITE_SCSI_COMMAND;
}

int WriteSCSICommand::pTypeImpl() const
{
    return TYPE_WRITE;
}

Common::shared_ptr<Core::Filter> WriteSCSICommand::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new TransportFilter<SCSIDevice>(
        Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_A_SCSI_DEVICE));
}

} // namespace Operations
