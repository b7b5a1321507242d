#include "operations/diagnostics/engine/ReadDeviceDiagnosticInfo.h"

#include "commands/BmicTraits.h"
#include "commands/ControllerCommand.h"
#include "operations/diagnostics/dumpers/DumpSupport.h"
#include "operations/diagnostics/visits/VisitFrame.h"
#include "schema/ArrayController.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "schema/vocabulary/LogicalDriveNames.h"

// The array controller's diagnostic data: its identification, then its other diagnostic pages.
namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace LD = Interface::StorageMod::LogicalDrive;

const std::uint8_t LICENCE_KEYS_SUPPORTED = 0x08;

// Dumps the identification reply first of all; true when the controller says it supports
// licence keys, whose records are then worth reading.
bool dumpIdentification(BMICDevice& device, const DiagnosticTree::NodePtr& root)
{
    SenseControllerCommand<IdentifyControllerTrait> command;
    if (!DiagnosticDump::executeOrRecord(command, device, "IDENTIFY_CONTROLLER", root))
        return false;
    DiagnosticDump::dumpReply("IDENTIFY_CONTROLLER", command.getPayload(), root);
    return (command.getPayload()->bLicenseKeyStatus & LICENCE_KEYS_SUPPORTED) != 0;
}

} // namespace

Core::OperationReturn ReadDeviceDiagnosticInfo::visit(Schema::ArrayController& controller)
{
    DiagnosticVisitFrame frame(controller, AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
    NodePtr& root = frame.root;
    BMICDevice& bmic = controller;
    SCSIDevice& scsi = controller;
    const bool licenceKeys = dumpIdentification(bmic, root);

    dumpCacheConfigStatus(bmic, root);
    dumpControllerParameters(controller, bmic, root);
    dumpMaintenanceOperation(bmic, root);
    if (!controller.HasAttributeValue(AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY,
                                      AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_NDX_ZUBIN))
        dumpMnpStatus(bmic, root);
    dumpSubsystemParameters(bmic, root);
    dumpSurfaceStatus(bmic, root);
    dumpSenseExpansionAbility(bmic, root,
                              DiagnosticDump::presentDrives(bmic, LD::ATTR_VALUE_TYPE_LOGICAL_DRIVE, LD::ATTR_NAME_DRIVE_NUMBER));
    if (controller.HasAttributeValue(AC::ATTR_NAME_DRIVE_ERASE_SUPPORTED, AC::ATTR_VALUE_DRIVE_ERASE_SUPPORTED_TRUE) &&
        controller.HasAttributeValue(AC::ATTR_NAME_LOGICAL_DRIVE_ERASE_SUPPORTED,
                                     AC::ATTR_VALUE_LOGICAL_DRIVE_ERASE_SUPPORTED_TRUE))
        dumpEraseState(bmic, root);
    dumpVpdPage80(scsi, root);
    dumpVpdPage83(scsi, root);
    if (licenceKeys)
        dumpKeyRecords(bmic, root);
    if (controller.HasAttributeValue(AC::ATTR_NAME_POWER_MODE_SUPPORTED, AC::ATTR_VALUE_POWER_MODE_SUPPORTED_TRUE))
        dumpPowerMode(bmic, root);
    return frame.result;
}

} // namespace Operations
