#include "operations/diagnostics/engine/ReadDeviceDiagnosticInfo.h"

#include "commands/BmicTraits.h"
#include "commands/ControllerCommand.h"
#include "operations/diagnostics/dumpers/DumpSupport.h"
#include "operations/diagnostics/visits/ControllerAnnotations.h"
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

// What the visit keeps of the identification reply for its tail: the board id, which chooses the
// local NVRAM image, and whether the controller supports licence keys, whose records are then
// worth reading. Both stay 0 and false when the identification fails.
struct Identification {
    std::uint32_t boardId = 0;
    bool licenceKeys = false;
};

// Dumps the identification reply first of all, with the meanings of its flags and maps.
Identification dumpIdentification(BMICDevice& device, const DiagnosticTree::NodePtr& root)
{
    SenseControllerCommand<IdentifyControllerTrait> command;
    Identification kept;
    const DiagnosticTree::NodePtr structure = DiagnosticDump::executeAndDump(command, device, "IDENTIFY_CONTROLLER", root);
    if (!structure)
        return kept;
    const ReplyBytes reply(command.getPayload());
    kept.boardId = command.getPayload()->dwBoardID;
    ControllerAnnotations::annotateIdentification(structure, reply, device.getMaxPhysicalDevices());
    kept.licenceKeys = (command.getPayload()->bLicenseKeyStatus & LICENCE_KEYS_SUPPORTED) != 0;
    return kept;
}

} // namespace

Core::OperationReturn ReadDeviceDiagnosticInfo::visit(Schema::ArrayController& controller)
{
    DiagnosticVisitFrame frame(controller, AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
    NodePtr& root = frame.root;
    BMICDevice& bmic = controller;
    SCSIDevice& scsi = controller;
    const Identification identification = dumpIdentification(bmic, root);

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
    dumpLocalNvram(controller, bmic, root, identification.boardId);
    if (identification.licenceKeys)
        dumpKeyRecords(bmic, root);
    if (controller.HasAttributeValue(AC::ATTR_NAME_POWER_MODE_SUPPORTED, AC::ATTR_VALUE_POWER_MODE_SUPPORTED_TRUE))
        dumpPowerMode(bmic, root);
    return frame.result;
}

} // namespace Operations
