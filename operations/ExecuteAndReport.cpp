#include "operations/ExecuteAndReport.h"

#include "core/Module.h"
#include "core/vocabulary/ZOLTMod.h"

#include <string>

namespace Operations {

namespace {

namespace Return = Interface::ZOLTMod::OperationReturn;

void publish(Core::OperationReturn& result, const char* name, const std::string& text)
{
    result.addAttribute(Core::Attribute(name, Core::AttributeValue(text)), false);
}

bool failedWithoutStatus(const Interface::SysMod::Command::CompletionStatus& completion)
{
    return completion.lowLevel == 0 && completion.commandStatus == 0 && completion.scsiStatus == 0;
}

} // namespace

bool reportCommandFailure(const SCSIStatus& status, Core::OperationReturn& result)
{
    const Interface::SysMod::Command::CompletionStatus& completion = status.getCompletion();
    // A failed send with no status would read as a success and hand a reply that never came.
    if (failedWithoutStatus(completion)) {
        publish(result, Return::ATTR_NAME_LOW_LEVEL_STATUS, std::to_string(UNREPORTED_SEND_FAILURE));
        publish(result, Return::ATTR_NAME_STATUS, Return::ATTR_VALUE_STATUS_FAILURE);
        return false;
    }

    if (completion.lowLevel != 0) {
        publish(result, Return::ATTR_NAME_LOW_LEVEL_STATUS, std::to_string(status.getLowLevelStatus()));
    } else {
        publish(result, Return::ATTR_NAME_SCSI_COMMAND_STATUS, std::to_string(completion.commandStatus));
        publish(result, Return::ATTR_NAME_SCSI_STATUS, formatUnsigned(completion.scsiStatus));
        publish(result, Return::ATTR_NAME_SCSI_SENSE_KEY, formatUnsigned(completion.senseKey));
        publish(result, Return::ATTR_NAME_SCSI_ASC, formatUnsigned(completion.asc));
        publish(result, Return::ATTR_NAME_SCSI_ASCQ, formatUnsigned(completion.ascq));
    }

    const std::string text = status.isKnownStatus() ? status.getStatusMessage() : Return::ATTR_VALUE_STATUS_FAILURE;
    publish(result, Return::ATTR_NAME_STATUS, text);
    return text == Return::ATTR_VALUE_STATUS_SUCCESS;
}

} // namespace Operations
