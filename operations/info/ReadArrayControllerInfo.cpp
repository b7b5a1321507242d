#include "operations/info/ReadArrayControllerInfo.h"

#include "core/OperationReturn.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"
#include "identity/ControllerFirmwareFamily.h"
#include "identity/ControllerMarketingName.h"
#include "schema/ArrayController.h"
#include "schema/DeviceKind.h"
#include "schema/vocabulary/ArrayControllerNames.h"

namespace Operations {

// Only the names are built so far: the family the diagnostic operations' filters ask for and
// the marketing name reports label the controller with. The rest of the work is not, so the
// visit still says "not supported" rather than succeed.

ReadArrayControllerInfo::ReadArrayControllerInfo() : Core::DeviceOperation(MASK_EVERY_PASS)
{
}

Core::OperationReturn ReadArrayControllerInfo::visit(Schema::ArrayController& controller)
{
    namespace Names = Interface::StorageMod::ArrayController;
    const std::string name = controller.GetAttributeString(Names::ATTR_NAME_CONTROLLER_NAME);
    Schema::publishText(controller, Names::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, getControllerFirmwareFamily(name));
    Schema::publishText(controller, Names::ATTR_NAME_MARKETING_NAME, getControllerMarketingName(name));
    return Core::OperationReturn(
        Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_NOT_SUPPORTED);
}

std::string ReadArrayControllerInfo::pNameImpl() const
{
    return Interface::StorageMod::ArrayController::OPERATION_READ_ARRAY_CONTROLLER_INFO;
}

int ReadArrayControllerInfo::pTypeImpl() const
{
    return TYPE_READ;
}

} // namespace Operations
