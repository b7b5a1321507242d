/*
 * Pauses or resumes background activity, through a controller command for an array controller or
 * through a CSMI request for an enclosure processor or a drive outside the controller family. The
 * filter decides where the operation is offered: array controllers take their verdict from
 * takeControllerStatus, devices reached through CSMI pass, and all others are marked not
 * applicable. Each visit first reads the state argument through requestedState and returns its
 * refused result unless the state is pause or resume. The capability tree lists both states and,
 * only for array controllers, the hotplug-event choice.
 */
#include "operations/flash/WriteBackgroundActivity.h"

#include "commands/BmicTraits.h"
#include "commands/CSMICommand.h"
#include "commands/ControllerCommand.h"
#include "core/FilterReturn.h"
#include "core/OperationReturn.h"
#include "core/vocabulary/FlashMod.h"
#include "core/vocabulary/StorageMod.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/ArgumentStatus.h"
#include "operations/OwningController.h"
#include "operations/control/CapabilityNodes.h"
#include "operations/flash/FlashRules.h"
#include "schema/ArrayController.h"
#include "schema/NonVeltraPhysicalDrive.h"
#include "schema/SEP.h"

namespace Operations {

namespace {

namespace Activity = Interface::FlashMod::ArrayController;
namespace Hotplug = Interface::FlashMod::SEP;
namespace Return = Interface::ZOLTMod::OperationReturn;
namespace StorageMod = Interface::StorageMod;

// True when the device's type attribute holds the given kind.
bool isKind(const Core::Device& device, const char* kind)
{
    return device.HasAttributeValue(Interface::ZOLTMod::Device::ATTR_NAME_TYPE, kind);
}

// An enclosure processor or a drive outside the controller family, behind a CSMI adapter.
bool reachedThroughCsmi(const Common::shared_ptr<Core::Device>& device)
{
    // Needs a non-null device of one of the two kinds, and its owning controller must be a CSMI
    // adapter.
    return device &&
           (isKind(*device, StorageMod::SEP::ATTR_VALUE_TYPE_SEP) ||
            isKind(*device, StorageMod::NonVeltraPhysicalDrive::ATTR_VALUE_TYPE_NON_VELTRA_PHYSICAL_DRIVE)) &&
           ownedByCsmiAdapter(getOwningController(device));
}

class WriteBackgroundActivityFilter : public Core::Filter {
public:
    Core::FilterReturn apply(const Common::shared_ptr<Core::Device>& device) override
    {
        Core::FilterReturn verdict;
        // Array controllers are judged by takeControllerStatus, which fills the verdict; other
        // devices are marked not applicable only when they are not reached through CSMI.
        if (isKind(*device, StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER))
            takeControllerStatus(device, verdict);
        else if (!reachedThroughCsmi(device))
            verdict.setUnavailable(Interface::ZOLTMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
        return verdict;
    }
};

enum class State { Missing, Pause, Resume, Unknown };

// The state argument; a missing or unknown one leaves the result refused.
State requestedState(const Core::DeviceOperation& operation, Core::OperationReturn& result)
{
    if (!operation.hasArgument(Activity::ATTR_NAME_BACKGROUND_ACTIVITY_STATE)) {
        setArgumentStatus(Return::ATTR_VALUE_STATUS_ARGUMENT_MISSING, Activity::ATTR_NAME_BACKGROUND_ACTIVITY_STATE,
                          result);
        return State::Missing;
    }
    // DISABLE maps to pausing and ENABLE to resuming.
    if (operation.argumentEquals(Activity::ATTR_NAME_BACKGROUND_ACTIVITY_STATE,
                                 Activity::ATTR_VALUE_BACKGROUND_ACTIVITY_STATE_DISABLE))
        return State::Pause;
    if (operation.argumentEquals(Activity::ATTR_NAME_BACKGROUND_ACTIVITY_STATE,
                                 Activity::ATTR_VALUE_BACKGROUND_ACTIVITY_STATE_ENABLE))
        return State::Resume;
    refuseArgument(Activity::ATTR_NAME_BACKGROUND_ACTIVITY_STATE, result);
    return State::Unknown;
}

} // namespace

WriteBackgroundActivity::WriteBackgroundActivity() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION)
{
}

Core::OperationReturn WriteBackgroundActivity::visit(Schema::ArrayController& controller)
{
    Core::OperationReturn result(Return::ATTR_VALUE_STATUS_SUCCESS);
    const State state = requestedState(*this, result);
    if (state != State::Pause && state != State::Resume)
        return result;
    // The hotplug argument defaults to holding events: absent or TRUE gives 1, any other value
    // gives 0, and that value becomes the command's target.
    const std::uint32_t holdHotplug =
        !hasArgument(Hotplug::ATTR_NAME_DISABLE_HOTPLUG_EVENTS) ||
                argumentEquals(Hotplug::ATTR_NAME_DISABLE_HOTPLUG_EVENTS, Hotplug::ATTR_VALUE_DISABLE_HOTPLUG_EVENTS_TRUE)
            ? 1
            : 0;
    // The controller is addressed as its BMIC transport for the no-transfer commands.
    BMICDevice& transport = static_cast<BMICDevice&>(controller);
    if (state == State::Pause) {
        NoTransferControllerCommand<PauseBackgroundActivityTrait> pause;
        pause.setTarget(holdHotplug);
        pause.execute(transport);
    } else {
        NoTransferControllerCommand<ResumeBackgroundActivityTrait> resume;
        resume.setTarget(holdHotplug);
        resume.execute(transport);
    }
    return result;
}

Core::OperationReturn WriteBackgroundActivity::visit(Schema::SEP& sep)
{
    return pauseOrResumeThroughCsmi(sep, sep);
}

Core::OperationReturn WriteBackgroundActivity::visit(Schema::NonVeltraPhysicalDrive& drive)
{
    return pauseOrResumeThroughCsmi(drive, drive);
}

Core::OperationReturn WriteBackgroundActivity::pauseOrResumeThroughCsmi(Core::Device& device, CSMIDevice& transport)
{
    Core::OperationReturn result(Return::ATTR_VALUE_STATUS_SUCCESS);
    const State state = requestedState(*this, result);
    if (state != State::Pause && state != State::Resume)
        return result;
    // Checked again at run time: a device not behind a CSMI adapter gets the unreachable() result,
    // and no request is sent.
    if (!reachedThroughCsmi(device.GetSharedThis()))
        return unreachable();
    // The hotplug argument plays no part on this path.
    CSMIPauseResumeActivity request(state == State::Pause ? CSMIPauseResumeActivity::PAUSE
                                                          : CSMIPauseResumeActivity::RESUME);
    request.send(transport);
    return result;
}

Common::shared_ptr<Core::Capability> WriteBackgroundActivity::pCapabilityImpl(Common::shared_ptr<Core::Device> device)
{
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    Common::shared_ptr<Core::Capability> state = settingClass(Activity::ATTR_NAME_BACKGROUND_ACTIVITY_STATE);
    state->AddCapability(settingValue(Activity::ATTR_VALUE_BACKGROUND_ACTIVITY_STATE_ENABLE, false, false));
    state->AddCapability(settingValue(Activity::ATTR_VALUE_BACKGROUND_ACTIVITY_STATE_DISABLE, false, false));
    root->AddCapability(state);
    // Only array controllers offer the hotplug choice; TRUE gets a true first flag unlike FALSE,
    // and visit treats an absent argument as TRUE.
    if (device && isKind(*device, StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER)) {
        Common::shared_ptr<Core::Capability> hotplug = settingClass(Hotplug::ATTR_NAME_DISABLE_HOTPLUG_EVENTS);
        hotplug->AddCapability(settingValue(Hotplug::ATTR_VALUE_DISABLE_HOTPLUG_EVENTS_TRUE, true, false));
        hotplug->AddCapability(settingValue(Hotplug::ATTR_VALUE_DISABLE_HOTPLUG_EVENTS_FALSE, false, false));
        root->AddCapability(hotplug);
    }
    return root;
}

std::string WriteBackgroundActivity::pNameImpl() const
{
    return Activity::OPERATION_WRITE_SET_BACKGROUND_ACTIVITY_STATE;
}

int WriteBackgroundActivity::pTypeImpl() const
{
    return TYPE_WRITE;
}

Common::shared_ptr<Core::Filter> WriteBackgroundActivity::pFilterImpl() const
{
    // A new filter on each call; it holds no state.
    return Common::shared_ptr<Core::Filter>(new WriteBackgroundActivityFilter());
}

} // namespace Operations
