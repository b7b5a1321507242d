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

bool failedWithoutStatus(const SCSIStatus& status)
{
    return status.getLowLevelStatus() == 0 && status.getCommandStatus() == 0 && status.getScsiStatus() == 0;
}

} // namespace

bool reportCommandFailure(const SCSIStatus& status, Core::OperationReturn& result)
{
    // A failed send with no status would read as a success and hand a reply that never came.
    if (failedWithoutStatus(status)) {
        publish(result, Return::ATTR_NAME_LOW_LEVEL_STATUS, std::to_string(UNREPORTED_SEND_FAILURE));
        publish(result, Return::ATTR_NAME_STATUS, Return::ATTR_VALUE_STATUS_FAILURE);
        return false;
    }

    if (status.getLowLevelStatus() != 0) {
        publish(result, Return::ATTR_NAME_LOW_LEVEL_STATUS, std::to_string(status.getLowLevelStatus()));
    } else {
        publish(result, Return::ATTR_NAME_SCSI_COMMAND_STATUS, std::to_string(status.getCommandStatus()));
        publish(result, Return::ATTR_NAME_SCSI_STATUS, formatUnsigned(status.getScsiStatus()));
        publish(result, Return::ATTR_NAME_SCSI_SENSE_KEY, formatUnsigned(status.getSenseKey()));
        publish(result, Return::ATTR_NAME_SCSI_ASC, formatUnsigned(status.getAsc()));
        publish(result, Return::ATTR_NAME_SCSI_ASCQ, formatUnsigned(status.getAscq()));
    }

    const std::string text = status.isKnownStatus() ? status.getStatusMessage() : Return::ATTR_VALUE_STATUS_FAILURE;
    publish(result, Return::ATTR_NAME_STATUS, text);
    return text == Return::ATTR_VALUE_STATUS_SUCCESS;
}

} // namespace Operations
