#include "operations/FilterControllerStatusNoEncryptionLockoutCheck.h"

#include "core/Device.h"
#include "core/vocabulary/StorageMod.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/OwningController.h"
#include "schema/vocabulary/ArrayControllerNames.h"

Core::FilterReturn FilterControllerStatusNoEncryptionLockoutCheck::apply(const Common::shared_ptr<Core::Device>& device)
{
    namespace Controller = Interface::StorageMod::ArrayController;
    Core::FilterReturn verdict;
    Common::shared_ptr<Core::Device> controller = Operations::getOwningArrayController(device);
    if (controller && controller->HasAttributeValue(Controller::ATTR_NAME_STATUS, Controller::ATTR_VALUE_STATUS_OK))
        return verdict;

    verdict.setUnavailable(
        Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK);
    verdict.SetAttribute(Core::Attribute(Interface::ZOLTMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON_COMMENT,
                                         Core::AttributeValue("Controller attr ATTR_NAME_STATUS is not OK")));
    return verdict;
}
