#include "operations/control/ReadSCSICommand.h"

#include "commands/ScsiCommand.h"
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

class SCSIDeviceFilter : public Core::Filter {
public:
    Core::FilterReturn apply(const Common::shared_ptr<Core::Device>& device) override
    {
        Core::FilterReturn answer;
        if (!device || dynamic_cast<SCSIDevice*>(device.get()) == nullptr)
            answer.setUnavailable(
                Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_A_SCSI_DEVICE);
        return answer;
    }
};

} // namespace

Common::shared_ptr<Core::Filter> scsiDeviceFilter()
{
    return Common::shared_ptr<Core::Filter>(new SCSIDeviceFilter());
}

void sendSCSICommandArgument(const Core::DeviceOperation& operation, SCSIDevice& transport,
                             Core::OperationReturn& result)
{
    ScsiCommand* command = argumentPointer<ScsiCommand>(operation, DeviceNames::ATTR_NAME_SCSI_COMMAND);
    if (command == nullptr) {
        setArgumentStatus(Return::ATTR_VALUE_STATUS_ARGUMENT_INVALID, DeviceNames::ATTR_NAME_SCSI_COMMAND, result);
        return;
    }
    executeAndReport(*command, transport, result);
}

ReadSCSICommand::ReadSCSICommand() : Core::DeviceOperation(MASK_NO_PASS) {}

Core::OperationReturn ReadSCSICommand::visit(Core::Device& device)
{
    Core::OperationReturn result;
    if (!hasArgument(DeviceNames::ATTR_NAME_SCSI_COMMAND)) {
        setArgumentStatus(Return::ATTR_VALUE_STATUS_ARGUMENT_MISSING, DeviceNames::ATTR_NAME_SCSI_COMMAND, result);
        return result;
    }
    SCSIDevice* transport = dynamic_cast<SCSIDevice*>(&device);
    if (transport != nullptr)
        sendSCSICommandArgument(*this, *transport, result);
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
    return scsiDeviceFilter();
}

} // namespace Operations
