/*
 * Runs a caller-supplied ATA command on a drive's ATA transport, then publishes success or failure
 * together with the returned registers. Two argument forms are accepted. A raw ATARequest record
 * is wrapped in PrivateATACommand, which copies it in and back. A ready ATACommand object is run
 * as is. The request form is checked first and wins when both are present. The filter narrows
 * availability to SATA drive devices with an ATA transport, while visit itself demands only the
 * transport.
 */
#include "operations/control/SendATACommand.h"

#include "commands/ATACommand.h"
#include "core/Device.h"
#include "core/FilterReturn.h"
#include "core/OperationReturn.h"
#include "core/vocabulary/StorageMod.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/ArgumentStatus.h"
#include "operations/control/PassThroughArguments.h"
#include "schema/vocabulary/ControlNames.h"
#include "schema/vocabulary/PhysicalDriveNames.h"

namespace Operations {

namespace {

namespace Return = Interface::ZOLTMod::OperationReturn;
namespace DeviceNames = Interface::StorageMod::Device;
namespace Drive = Interface::StorageMod::PhysicalDrive;
using Interface::SysMod::Command::ATARequest;

// Carries the caller's record: copied in before the send, copied back after a successful one.
class PrivateATACommand : public ATACommand {
public:
    explicit PrivateATACommand(ATARequest* callerRequest) : m_callerRequest(callerRequest)
    {
        // The command sends a snapshot of the caller's record taken at construction; later edits
        // by the caller are not seen.
        m_request = *m_callerRequest;
    }

protected:
    // Copies the whole of m_request back into the caller's record, not only the fields the device
    // changed.
    void decodeReply() override { *m_callerRequest = m_request; }

private:
    // This pointer is not owned; the caller's record must outlive the command.
    ATARequest* m_callerRequest;
};

void publishOutcome(ATACommand& command, ATADevice& transport, Core::OperationReturn& result)
{
    // The status is replaced outright by the outcome of execute. The registers text is added even
    // when execute fails.
    const bool sent = command.execute(transport);
    result.SetAttribute(Core::Attribute(Return::ATTR_NAME_STATUS,
                                        Core::AttributeValue(sent ? Return::ATTR_VALUE_STATUS_SUCCESS
                                                                  : Return::ATTR_VALUE_STATUS_FAILURE)));
    result.addAttribute(Core::Attribute(Return::ATTR_NAME_ATA_RESULT_REGISTERS,
                                        Core::AttributeValue(command.getReturnedRegistersText())),
                        false);
}

class SendATACommandFilter : public Core::Filter {
public:
    Core::FilterReturn apply(const Common::shared_ptr<Core::Device>& device) override
    {
        Core::FilterReturn answer;
        if (!device || dynamic_cast<ATADevice*>(device.get()) == nullptr)
            answer.setUnavailable(
                Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_AN_ATA_DEVICE);
        else if (!isDriveKind(*device) || !isSata(*device))
            answer.setUnavailable(Interface::ZOLTMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
        return answer;
    }

private:
    static bool isDriveKind(const Core::Device& device)
    {
        const char* type = Interface::ZOLTMod::Device::ATTR_NAME_TYPE;
        return device.HasAttributeValue(type, Drive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE)
            || device.HasAttributeValue(
                   type, Interface::StorageMod::NonVeltraPhysicalDrive::ATTR_VALUE_TYPE_NON_VELTRA_PHYSICAL_DRIVE);
    }
    static bool isSata(const Core::Device& device)
    {
        return device.HasAttributeValue(Drive::ATTR_NAME_INTERFACE, Drive::ATTR_VALUE_INTERFACE_SATA)
            || device.HasAttributeValue(Drive::ATTR_NAME_INTERFACE, Drive::ATTR_VALUE_INTERFACE_SATA_SSD);
    }
};

} // namespace

SendATACommand::SendATACommand() : Core::DeviceOperation(MASK_NO_PASS) {}

Core::OperationReturn SendATACommand::visit(Core::Device& device)
{
    Core::OperationReturn result;
    ATADevice* transport = dynamic_cast<ATADevice*>(&device);
    // visit does not repeat the filter's kind and interface checks; a device without an ATA
    // transport gets NOT_SUPPORTED merged into the empty result.
    if (transport == nullptr)
        return result.Merge(Core::OperationReturn(Return::ATTR_VALUE_STATUS_NOT_SUPPORTED));
    // When the request argument is present it takes precedence, and ATTR_NAME_ATA_COMMAND is then
    // ignored.
    if (hasArgument(DeviceNames::ATTR_NAME_ATA_REQUEST)) {
        ATARequest* request = argumentPointer<ATARequest>(*this, DeviceNames::ATTR_NAME_ATA_REQUEST);
        // A request argument that is null or not exactly an ATARequest* is ARGUMENT_INVALID, with
        // no fallback to the command argument.
        if (request == nullptr) {
            setArgumentStatus(Return::ATTR_VALUE_STATUS_ARGUMENT_INVALID, DeviceNames::ATTR_NAME_ATA_REQUEST, result);
            return result;
        }
        // The wrapper is local; the caller's request is updated through decodeReply while
        // publishOutcome runs.
        PrivateATACommand command(request);
        publishOutcome(command, *transport, result);
        return result;
    }
    if (!hasArgument(DeviceNames::ATTR_NAME_ATA_COMMAND)) {
        setArgumentStatus(Return::ATTR_VALUE_STATUS_ARGUMENT_MISSING, DeviceNames::ATTR_NAME_ATA_COMMAND, result);
        return result;
    }
    // The caller's own command object is run without a copy, so its reply is decoded into that
    // object for the caller to read.
    ATACommand* command = argumentPointer<ATACommand>(*this, DeviceNames::ATTR_NAME_ATA_COMMAND);
    if (command == nullptr)
        setArgumentStatus(Return::ATTR_VALUE_STATUS_ARGUMENT_INVALID, DeviceNames::ATTR_NAME_ATA_COMMAND, result);
    else
        publishOutcome(*command, *transport, result);
    return result;
}

std::string SendATACommand::pNameImpl() const
{
    return DeviceNames::OPERATION_SEND_ATA_COMMAND;
}

int SendATACommand::pTypeImpl() const
{
    return TYPE_READ;
}

Common::shared_ptr<Core::Filter> SendATACommand::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new SendATACommandFilter());
}

} // namespace Operations
