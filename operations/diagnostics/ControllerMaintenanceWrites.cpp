/*
 * Implements three controller maintenance writes, each sending one or two no-transfer BMIC
 * controller commands through the controller object's own transport. WriteSetPMSState starts or
 * stops performance monitoring and turns one failure pattern into an already-enabled reason. Its
 * filter accepts seven firmware families and then requires the owning controller to report logical
 * drives, through pmsConfiguredControllerRule. WriteRecoverCacheModule sends a single recovery
 * command and is offered only when the controller information read has published permission.
 * WriteRescanPhysicalDrives pairs a pause with a resume.
 */
#include "operations/diagnostics/ControllerMaintenanceWrites.h"

#include "commands/BmicTraits.h"
#include "commands/ControllerCommand.h"
#include "common/NumberParsing.h"
#include "core/FilterReturn.h"
#include "core/OperationReturn.h"
#include "core/vocabulary/DiagnosticModOperations.h"
#include "core/vocabulary/StorageMod.h"
#include "core/vocabulary/ZOLTMod.h"
#include "identity/ControllerNames.h"
#include "operations/ArgumentStatus.h"
#include "operations/ExecuteAndReport.h"
#include "operations/OwningController.h"
#include "operations/control/CapabilityNodes.h"
#include "schema/ArrayController.h"
#include "schema/vocabulary/ArrayControllerNames.h"

namespace Operations {

namespace {

namespace Diag = Interface::DiagnosticMod::ArrayController;
namespace Family = Interface::StorageMod::ArrayController;
namespace Return = Interface::ZOLTMod::OperationReturn;
namespace Reason = Interface::ZOLTMod::UnavailableOperationReason;

// Published by the controller information read.
const char* const LOGICAL_DRIVE_COUNT = "ATTR_NAME_LOGICAL_DRIVE_COUNT";
const char* const FIRMWARE_ALLOWS_RECOVER_CACHE_MODULE = "ATTR_NAME_FIRMWARE_ALLOWS_RECOVER_CACHE_MODULE";
const char* const RECOVER_CACHE_MODULE_ALLOWED = "ATTR_VALUE_FIRMWARE_ALLOWS_RECOVER_CACHE_MODULE_TRUE";

// The controller's answer to a start while monitoring already runs: sense key 5, ASC 0x20.
const char* const ILLEGAL_REQUEST = "5";
const char* const INVALID_COMMAND_OPCODE = "32";

// Target value the rescan sets on its pause command.
const std::uint32_t HOT_PLUG_HELD_OFF = 1;

class WriteSetPMSStateFilter : public Core::Filter {
public:
    Core::FilterReturn apply(const Common::shared_ptr<Core::Device>& device) override
    {
        const char* const families[] = {
            Family::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TURNEL, Family::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_BRELLIX,
            Family::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_ASTRIV, Family::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_FELLOK,
            Family::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_VOLKEN, Family::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_SAS,
            Family::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OSKAVE};
        // A controller outside these seven families is NOT_APPLICABLE. One inside goes on to the
        // logical-drive rule, whose verdict is returned as is.
        for (const char* family : families)
            if (device->HasAttributeValue(Family::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, family))
                return pmsConfiguredControllerRule(device);
        Core::FilterReturn verdict;
        verdict.setUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
        return verdict;
    }
};

class WriteRecoverCacheModuleFilter : public Core::Filter {
public:
    Core::FilterReturn apply(const Common::shared_ptr<Core::Device>& device) override
    {
        Core::FilterReturn verdict;
        // An absent attribute counts the same as any value other than the TRUE one: the operation
        // is unavailable.
        if (!device->HasAttributeValue(FIRMWARE_ALLOWS_RECOVER_CACHE_MODULE, RECOVER_CACHE_MODULE_ALLOWED))
            verdict.setUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
        return verdict;
    }
};

bool alreadyEnabled(const Core::OperationReturn& result)
{
    // Requires a SCSI status in the result plus sense key text "5" and ASC text "32", the decimal
    // form of 0x20. Any other sense, or no SCSI status at all, is not read as already enabled.
    return result.HasAttribute(Return::ATTR_NAME_SCSI_STATUS) &&
        result.GetAttributeString(Return::ATTR_NAME_SCSI_SENSE_KEY) == ILLEGAL_REQUEST &&
        result.GetAttributeString(Return::ATTR_NAME_SCSI_ASC) == INVALID_COMMAND_OPCODE;
}

} // namespace

Core::FilterReturn pmsConfiguredControllerRule(const Common::shared_ptr<Core::Device>& device)
{
    Core::FilterReturn verdict;
    // getOwningController resolves the device to its controller; when it gives none, the verdict
    // is NOT_APPLICABLE.
    const Common::shared_ptr<Core::Device> controller = getOwningController(device);
    if (!controller) {
        verdict.setUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
        return verdict;
    }
    unsigned count = 0;
    // A missing count attribute leaves count at 0, so a controller that never reported its logical
    // drives counts as not configured. For example, the text "3" parses to 3 and the operation
    // stays available.
    if (controller->HasAttribute(LOGICAL_DRIVE_COUNT))
        ParseDecimal(count, controller->GetAttributeString(LOGICAL_DRIVE_COUNT));
    if (count == 0)
        verdict.setUnavailable(Interface::StorageMod::UnavailableOperationReason::
                                   ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_CONFIGURED);
    return verdict;
}

WriteSetPMSState::WriteSetPMSState() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION)
{
}

Core::OperationReturn WriteSetPMSState::visit(Schema::ArrayController& controller)
{
    // Starts as SUCCESS, so a path that records nothing into it reports success.
    Core::OperationReturn result(Return::ATTR_VALUE_STATUS_SUCCESS);
    if (!hasArgument(Diag::ATTR_NAME_PMS_STATE)) {
        setArgumentStatus(Return::ATTR_VALUE_STATUS_ARGUMENT_MISSING, Diag::ATTR_NAME_PMS_STATE, result);
        return result;
    }
    const std::string state = getArgumentString(Diag::ATTR_NAME_PMS_STATE);
    BMICDevice& transport = static_cast<BMICDevice&>(controller);
    // Values must match ENABLED or DISABLED exactly; anything else is ARGUMENT_INVALID and sends
    // no command.
    if (state == Diag::ATTR_VALUE_PMS_STATE_ENABLED) {
        NoTransferControllerCommand<StartControllerPerformanceMonitoringTrait> start;
        executeAndReport(start, transport, result);
        if (!result.IsSuccess()) {
            // Every failed start gets a reason: PMS_ALREADY_ENABLED when alreadyEnabled matches,
            // NOT_SUPPORTED otherwise. For example, sense key 5 with any ASC but 32 gives
            // NOT_SUPPORTED. A failed stop keeps only what executeAndReport recorded.
            const char* reason = alreadyEnabled(result) ? Diag::ATTR_VALUE_OPERATION_FAILURE_REASON_PMS_ALREADY_ENABLED
                                                        : Return::ATTR_VALUE_STATUS_NOT_SUPPORTED;
            result.SetAttribute(
                Core::Attribute(Return::ATTR_NAME_OPERATION_FAILURE_REASON, Core::AttributeValue(reason)));
        }
    } else if (state == Diag::ATTR_VALUE_PMS_STATE_DISABLED) {
        NoTransferControllerCommand<StopControllerPerformanceMonitoringTrait> stop;
        executeAndReport(stop, transport, result);
    } else {
        setArgumentStatus(Return::ATTR_VALUE_STATUS_ARGUMENT_INVALID, Diag::ATTR_NAME_PMS_STATE, result);
    }
    return result;
}

Common::shared_ptr<Core::Capability> WriteSetPMSState::pCapabilityImpl(Common::shared_ptr<Core::Device>)
{
    Common::shared_ptr<Core::Capability> state = settingClass(Diag::ATTR_NAME_PMS_STATE);
    // Neither state is flagged as the default, in line with visit, which has no fallback value
    // when the argument is absent.
    state->AddCapability(settingValue(Diag::ATTR_VALUE_PMS_STATE_ENABLED, false, false));
    state->AddCapability(settingValue(Diag::ATTR_VALUE_PMS_STATE_DISABLED, false, false));
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    root->AddCapability(state);
    return root;
}

std::string WriteSetPMSState::pNameImpl() const
{
    return Diag::OPERATION_WRITE_SET_PMS_STATE;
}

int WriteSetPMSState::pTypeImpl() const
{
    return TYPE_WRITE;
}

Common::shared_ptr<Core::Filter> WriteSetPMSState::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new WriteSetPMSStateFilter());
}

WriteRecoverCacheModule::WriteRecoverCacheModule() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION)
{
}

Core::OperationReturn WriteRecoverCacheModule::visit(Schema::ArrayController& controller)
{
    Core::OperationReturn result(Return::ATTR_VALUE_STATUS_SUCCESS);
    // No arguments are read; the single command's outcome is reported into result by
    // executeAndReport.
    NoTransferControllerCommand<RecoverCacheModuleTrait> recover;
    executeAndReport(recover, static_cast<BMICDevice&>(controller), result);
    return result;
}

std::string WriteRecoverCacheModule::pNameImpl() const
{
    return Diag::OPERATION_WRITE_RECOVER_CACHE_MODULE;
}

int WriteRecoverCacheModule::pTypeImpl() const
{
    return TYPE_WRITE;
}

Common::shared_ptr<Core::Filter> WriteRecoverCacheModule::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new WriteRecoverCacheModuleFilter());
}

WriteRescanPhysicalDrives::WriteRescanPhysicalDrives() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION)
{
}

// A pause that fails is reported (the drives may not have been rescanned), but the resume is
// sent regardless so the controller is never left paused.
Core::OperationReturn WriteRescanPhysicalDrives::visit(Schema::ArrayController& controller)
{
    Core::OperationReturn result(Return::ATTR_VALUE_STATUS_SUCCESS);
    BMICDevice& transport = static_cast<BMICDevice&>(controller);
    NoTransferControllerCommand<PauseBackgroundActivityTrait> pause;
    pause.setTarget(HOT_PLUG_HELD_OFF);
    // execute is called directly rather than through executeAndReport, so neither outcome reaches
    // result until the checks below pick one.
    const bool paused = pause.execute(transport);
    NoTransferControllerCommand<ResumeBackgroundActivityTrait> resume;
    const bool resumed = resume.execute(transport);
    // Only one failure is reported: a failed pause wins even when the resume also fails, and a
    // resume failure shows only after a pause that succeeded.
    if (!paused)
        reportCommandFailure(pause, result);
    else if (!resumed)
        reportCommandFailure(resume, result);
    return result;
}

std::string WriteRescanPhysicalDrives::pNameImpl() const
{
    return Diag::OPERATION_WRITE_RESCAN_PHYSICAL_DEVICES;
}

int WriteRescanPhysicalDrives::pTypeImpl() const
{
    return TYPE_WRITE;
}

} // namespace Operations
