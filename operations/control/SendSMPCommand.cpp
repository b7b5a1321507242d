/*
 * Carries out the expander SMP pass-through. The filter admits only SCSI devices that report
 * themselves as expanders. visit, which runs only on an expander, looks first for a request record
 * argument and only then for a command argument. A request record is wrapped in a private command
 * that starts from a copy of it, and only the four response header fields are copied back
 * afterwards. Both paths publish SUCCESS or FAILURE through setOutcome; a present but unreadable
 * argument gives ARGUMENT_INVALID.
 */
#include "operations/control/SendSMPCommand.h"

#include "commands/SMPCommand.h"
#include "core/Device.h"
#include "core/FilterReturn.h"
#include "core/OperationReturn.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/ArgumentStatus.h"
#include "operations/control/PassThroughArguments.h"
#include "schema/Expander.h"
#include "schema/vocabulary/ControlNames.h"

namespace Operations {

namespace {

namespace Return = Interface::ZOLTMod::OperationReturn;
namespace DeviceNames = Interface::StorageMod::Device;
using Interface::SysMod::Command::SMPRequest;

class PrivateSMPCommand : public SMPCommand {
public:
    // Filling the inherited m_request from the caller's record makes execute send the caller's
    // fields; copyResponseHeader is the only route back to the caller.
    explicit PrivateSMPCommand(const SMPRequest& callerRequest) { m_request = callerRequest; }

    // Bytes 0 to 3 of the response frame.
    void copyResponseHeader(SMPRequest& callerRequest) const
    {
        callerRequest.frameType = m_request.frameType;
        callerRequest.function = m_request.function;
        callerRequest.functionResult = m_request.functionResult;
        callerRequest.responseByte3 = m_request.responseByte3;
    }
};

// Only the status attribute is set; no response bytes are published on the result.
void setOutcome(bool exchanged, Core::OperationReturn& result)
{
    result.SetAttribute(Core::Attribute(
        Return::ATTR_NAME_STATUS,
        Core::AttributeValue(exchanged ? Return::ATTR_VALUE_STATUS_SUCCESS : Return::ATTR_VALUE_STATUS_FAILURE)));
}

class SendSMPCommandFilter : public Core::Filter {
public:
    Core::FilterReturn apply(const Common::shared_ptr<Core::Device>& device) override
    {
        Core::FilterReturn answer;
        // A null device, or one that is not a SCSIDevice, leaves transport null and is refused the
        // same way as a non-expander.
        SCSIDevice* transport = device ? dynamic_cast<SCSIDevice*>(device.get()) : nullptr;
        if (transport == nullptr || !transport->isExpander())
            answer.setUnavailable(Interface::ZOLTMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
        return answer;
    }
};

} // namespace

SendSMPCommand::SendSMPCommand() : Core::DeviceOperation(MASK_NO_PASS) {}

Core::OperationReturn SendSMPCommand::visit(Schema::Expander& expander)
{
    Core::OperationReturn result;
    SCSIDevice& transport = expander;
    if (hasArgument(DeviceNames::ATTR_NAME_SMP_REQUEST)) {
        SMPRequest* request = argumentPointer<SMPRequest>(*this, DeviceNames::ATTR_NAME_SMP_REQUEST);
        if (request == nullptr) {
            setArgumentStatus(Return::ATTR_VALUE_STATUS_ARGUMENT_INVALID, DeviceNames::ATTR_NAME_SMP_REQUEST, result);
            return result;
        }
        // The command works on its own copy, so the caller's record stays unchanged until
        // copyResponseHeader runs.
        PrivateSMPCommand command(*request);
        const bool exchanged = command.execute(transport);
        // Runs whether or not execute succeeded, so the header fields hold whatever the exchange
        // left in the copy.
        command.copyResponseHeader(*request);
        setOutcome(exchanged, result);
        return result;
    }
    // Reached only without a request record, so when both arguments are given the request record
    // wins and the command is ignored.
    if (!hasArgument(DeviceNames::ATTR_NAME_SMP_COMMAND)) {
        setArgumentStatus(Return::ATTR_VALUE_STATUS_ARGUMENT_MISSING, DeviceNames::ATTR_NAME_SMP_COMMAND, result);
        return result;
    }
    SMPCommand* command = argumentPointer<SMPCommand>(*this, DeviceNames::ATTR_NAME_SMP_COMMAND);
    if (command == nullptr)
        setArgumentStatus(Return::ATTR_VALUE_STATUS_ARGUMENT_INVALID, DeviceNames::ATTR_NAME_SMP_COMMAND, result);
    else
        setOutcome(command->execute(transport), result);
    return result;
}

std::string SendSMPCommand::pNameImpl() const
{
    return DeviceNames::OPERATION_SEND_SMP_COMMAND;
}

int SendSMPCommand::pTypeImpl() const
{
    return TYPE_READ;
}

Common::shared_ptr<Core::Filter> SendSMPCommand::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new SendSMPCommandFilter());
}

} // namespace Operations
