/*
 * Decides whether an operation is offered for a device by looking at the array controller that
 * owns it. apply finds that controller and tests its HBA-mode attributes first. Only when the
 * controller is not in HBA mode and supports mixed port modes does it search the controller's
 * drives for a mismatched port. Either refusal sets an unavailable reason and a readable comment
 * on the verdict.
 */
#include "operations/info/FilterControllerStatusHBAMode.h"

#include "core/DeviceFinder.h"
#include "core/vocabulary/StorageMod.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/OwningController.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "schema/vocabulary/ControllerFeatureNames.h"
#include "schema/vocabulary/LogicalDriveInfoNames.h"
#include "schema/vocabulary/PhysicalDriveNames.h"

namespace {

namespace Controller = Interface::StorageMod::ArrayController;
namespace Drive = Interface::StorageMod::PhysicalDrive;
namespace Reason = Interface::StorageMod::UnavailableOperationReason;

const char* const IN_HBA_MODE = "Controller is in HBA mode, or scheduled to be in HBA mode after the next reboot";
const char* const MISMATCHED_PORTS = "The controller has connected physical drives with mismatched port modes.";

bool inHbaMode(const Core::Device& controller)
{
    // True when either the mode attribute equals the HBA value or the HBA-enabled flag is true.
    return controller.HasAttributeValue(Controller::ATTR_NAME_CONTROLLER_MODE, Controller::ATTR_VALUE_CONTROLLER_MODE_HBA)
        || controller.IsAttributeTrue(Controller::ATTR_NAME_HBA_MODE_ENABLED);
}

bool hasMismatchedDrive(const Common::shared_ptr<Core::Device>& controller)
{
    Core::DeviceFinder finder(controller);
    finder.AddCriterion(Interface::ZOLTMod::Device::ATTR_NAME_TYPE, Drive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE);
    finder.AddCriterion(Drive::ATTR_NAME_DRIVE_PORTS_MATCH, Drive::ATTR_VALUE_DRIVE_PORTS_MATCH_FALSE);
    // A single physical drive anywhere below the controller whose ports-match attribute is false
    // is enough.
    return static_cast<bool>(finder.FindFirst(Core::DeviceFinder::DIRECTION_DOWN));
}

void refuse(Core::FilterReturn& verdict, const char* reason, const char* comment)
{
    verdict.setUnavailable(reason);
    verdict.SetAttribute(Core::Attribute(Interface::ZOLTMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON_COMMENT,
                                         Core::AttributeValue(comment)));
}

} // namespace

Core::FilterReturn FilterControllerStatusHBAMode::apply(const Common::shared_ptr<Core::Device>& device)
{
    Core::FilterReturn verdict;
    const Common::shared_ptr<Core::Device> controller = Operations::getOwningArrayController(device);
    // A device with no owning array controller gets the verdict as constructed, with nothing
    // refused.
    if (!controller)
        return verdict;
    // HBA mode is checked first, so a controller that is both in HBA mode and mismatched reports
    // only the HBA reason.
    if (inHbaMode(*controller))
        refuse(verdict, Reason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_IN_HBA_MODE, IN_HBA_MODE);
    else if (controller->IsAttributeTrue(Controller::ATTR_NAME_HBA_MIXED_MODE_SUPPORTED) && hasMismatchedDrive(controller))
        refuse(verdict, Reason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_HAS_MISMATCHED_PORTS, MISMATCHED_PORTS);
    return verdict;
}
