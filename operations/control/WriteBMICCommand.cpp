/*
 * Sends a controller command to any device that implements BMICDevice. A command argument goes
 * through sendCommandArgument. Otherwise a request record pointer is wrapped in PrivateBMICCommand
 * and run through executeAndReport, which writes the outcome into the result. The filter marks
 * non-BMIC devices unavailable with NOT_A_BMIC_DEVICE.
 */
#include "operations/control/WriteBMICCommand.h"

#include "commands/BmicCommand.h"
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
using Interface::SysMod::Command::BMICRequest;

class PrivateBMICCommand : public BmicCommand {
public:
    // Only the caller's pointer is kept, so the record must outlive the command.
    explicit PrivateBMICCommand(BMICRequest* callerRequest) : m_callerRequest(callerRequest) {}

protected:
    // The caller's record is what each attempt sends, execute's own timeout and sense buffer
    // included.
    bool send(BMICDevice& device) override
    {
        // The whole record is copied each time, so anything execute put into request before
        // calling send is replaced by the caller's values.
        request = *m_callerRequest;
        return device.sendBMIC(*this);
    }

private:
    BMICRequest* m_callerRequest;
};

} // namespace

WriteBMICCommand::WriteBMICCommand() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION) {}

Core::OperationReturn WriteBMICCommand::visit(Core::Device& device)
{
    Core::OperationReturn result;
    BMICDevice* transport = dynamic_cast<BMICDevice*>(&device);
    // A device that is not a BMIC transport returns an empty result without sending anything.
    if (transport == nullptr)
        return result;
    if (hasArgument(DeviceNames::ATTR_NAME_BMIC_COMMAND)) {
        sendCommandArgument<BmicCommand>(*this, DeviceNames::ATTR_NAME_BMIC_COMMAND, *transport, result);
    } else if (hasArgument(DeviceNames::ATTR_NAME_BMIC_REQUEST)) {
        BMICRequest* request = argumentPointer<BMICRequest>(*this, DeviceNames::ATTR_NAME_BMIC_REQUEST);
        if (request == nullptr) {
            setArgumentStatus(Return::ATTR_VALUE_STATUS_ARGUMENT_INVALID, DeviceNames::ATTR_NAME_BMIC_REQUEST, result);
            return result;
        }
        PrivateBMICCommand command(request);
        executeAndReport(command, *transport, result);
    } else {
        // With neither argument the status names the command argument and says ARGUMENT_INVALID,
        // not ARGUMENT_MISSING.
        setArgumentStatus(Return::ATTR_VALUE_STATUS_ARGUMENT_INVALID, DeviceNames::ATTR_NAME_BMIC_COMMAND, result);
    }
    return result;
}

std::string WriteBMICCommand::pNameImpl() const
{
    return DeviceNames::OPERATION_WRITE_BMIC_COMMAND;
}

int WriteBMICCommand::pTypeImpl() const
{
    return TYPE_WRITE;
}

Common::shared_ptr<Core::Filter> WriteBMICCommand::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new TransportFilter<BMICDevice>(
        Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_A_BMIC_DEVICE));
}

} // namespace Operations
