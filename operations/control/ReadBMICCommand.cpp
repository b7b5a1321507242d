#include "operations/control/ReadBMICCommand.h"

#include "commands/BmicCommand.h"
#include "core/Device.h"
#include "core/FilterReturn.h"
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

class BMICDeviceFilter : public Core::Filter {
public:
    Core::FilterReturn apply(const Common::shared_ptr<Core::Device>& device) override
    {
        Core::FilterReturn answer;
        if (!device || dynamic_cast<BMICDevice*>(device.get()) == nullptr)
            answer.setUnavailable(
                Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_A_BMIC_DEVICE);
        return answer;
    }
};

} // namespace

Common::shared_ptr<Core::Filter> bmicDeviceFilter()
{
    return Common::shared_ptr<Core::Filter>(new BMICDeviceFilter());
}

void sendBMICCommandArgument(const Core::DeviceOperation& operation, BMICDevice& transport,
                             Core::OperationReturn& result)
{
    BmicCommand* command = argumentPointer<BmicCommand>(operation, DeviceNames::ATTR_NAME_BMIC_COMMAND);
    if (command == nullptr) {
        setArgumentStatus(Return::ATTR_VALUE_STATUS_ARGUMENT_INVALID, DeviceNames::ATTR_NAME_BMIC_COMMAND, result);
        return;
    }
    executeAndReport(*command, transport, result);
}

ReadBMICCommand::ReadBMICCommand() : Core::DeviceOperation(MASK_NO_PASS) {}

Core::OperationReturn ReadBMICCommand::visit(Core::Device& device)
{
    Core::OperationReturn result;
    if (!hasArgument(DeviceNames::ATTR_NAME_BMIC_COMMAND)) {
        setArgumentStatus(Return::ATTR_VALUE_STATUS_ARGUMENT_MISSING, DeviceNames::ATTR_NAME_BMIC_COMMAND, result);
        return result;
    }
    BMICDevice* transport = dynamic_cast<BMICDevice*>(&device);
    if (transport != nullptr)
        sendBMICCommandArgument(*this, *transport, result);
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
    return bmicDeviceFilter();
}

} // namespace Operations
