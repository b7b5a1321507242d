#include "operations/diagnostics/engine/ReadDeviceDiagnosticInfo.h"

#include "commands/BmicLeafCommands.h"
#include "commands/BmicTraits.h"
#include "commands/ControllerCommand.h"
#include "core/vocabulary/DiagnosticModOperations.h"
#include "operations/OwningController.h"
#include "operations/diagnostics/dumpers/DumpSupport.h"
#include "operations/diagnostics/visits/VisitFrame.h"
#include "schema/Array.h"
#include "schema/Expander.h"
#include "schema/PhysicalDrive.h"
#include "schema/SEP.h"
#include "schema/TapeDrive.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "schema/vocabulary/PhysicalDriveNames.h"
#include "schema/vocabulary/SEPNames.h"

// The devices behind a controller: the controller's records of each device, its own SCSI pages
// and, for solid-state drives, the wear gauge.
namespace Operations {

namespace {

namespace SM = Interface::StorageMod;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace Tree = Interface::DiagnosticMod::AttributeComposite;

// What a drive and a tape share around their own steps: the controller's status record of the
// device first, its own SCSI pages last (the mode page first where asked). The pages of devices
// behind a controller of this family are not read; a device without an owning controller is
// read as one behind a controller without the family attribute.
template <class Device, class OwnSteps>
void dumpDeviceBehindController(Device& device, std::uint16_t number, const Common::shared_ptr<Core::Device>& controller,
                                bool modePage, ReadDeviceDiagnosticInfo::NodePtr& root, OwnSteps ownSteps)
{
    ReadDeviceDiagnosticInfo::dumpPhysicalDriveStatus(device, root, &number);
    ownSteps();
    if (controller && controller->HasAttributeValue(SM::ArrayController::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY,
                                                    SM::ArrayController::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_NDX_ZUBIN))
        return;
    if (modePage)
        ReadDeviceDiagnosticInfo::dumpModeSense10(device, root);
    ReadDeviceDiagnosticInfo::dumpVpdPage80(device, root);
    ReadDeviceDiagnosticInfo::dumpVpdPage83(device, root);
}

Common::shared_ptr<Core::Device> parentOf(Core::Device& device)
{
    return device.HasParent() ? device.GetParent() : Common::shared_ptr<Core::Device>();
}

bool hasInterface(Core::Device& device, std::initializer_list<const char*> interfaces)
{
    for (const char* value : interfaces)
        if (device.HasAttributeValue(PD::ATTR_NAME_INTERFACE, value))
            return true;
    return false;
}

// A read the controller answers from values it cached instead of the drive: CHECK CONDITION,
// ILLEGAL REQUEST, 0x3A/0x00. Its reply is dumped all the same.
bool cachedValues(const SCSIStatus& command)
{
    return command.getScsiStatus() == 0x02 && command.getSenseKey() == 0x05 && command.getAsc() == 0x3A &&
           command.getAscq() == 0x00;
}

// The node of a reply whose map holds only its name and variation.
template <class Payload>
void dumpVariation(const char* structure, const Common::copy_ptr<Payload>& reply, const char* variation,
                   const DiagnosticTree::NodePtr& root)
{
    const DiagnosticTree::NodePtr node = DiagnosticDump::dumpReply(structure, reply, root);
    Core::AttributeMap map;
    map[Tree::ATTR_NAME_NAME] = DiagnosticTree::constantText(structure);
    map[Tree::ATTR_NAME_VARIATION] = DiagnosticTree::constantText(variation);
    node->second = Core::AttributeValue(map);
}

// The drive's monitoring statistics: since the factory (selector 0), then since the last reset.
void dumpStatistics(BMICDevice& device, std::uint16_t number, const DiagnosticTree::NodePtr& root)
{
    const struct {
        std::uint8_t selector;
        const char* variation;
        const char* cached;
    } passes[] = {{0, Tree::ATTR_VALUE_VARIATION_MNP_SINCE_FACTORY, Tree::ATTR_VALUE_VARIATION_MNP_SINCE_FACTORY_CACHED},
                  {1, Tree::ATTR_VALUE_VARIATION_MNP_SINCE_RESET, Tree::ATTR_VALUE_VARIATION_MNP_SINCE_RESET_CACHED}};
    for (const auto& pass : passes) {
        SenseMNPStatistics command(number, pass.selector, 2);
        const bool ok = command.execute(device);
        if (!ok)
            dumpCommandStatus(command, "SENSE_MNP_STATISTICS", root, pass.variation);
        if (ok || cachedValues(command))
            dumpVariation("SENSE_MNP_STATISTICS", command.getPayload(), ok ? pass.variation : pass.cached, root);
    }
}

void dumpErrorLog(BMICDevice& device, std::uint16_t number, const DiagnosticTree::NodePtr& root)
{
    SensePhysicalDriveCommand<GetSerialSCSIPhysicalDriveErrorLogTrait, false> command(number);
    const char* const name = "SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG";
    if (command.execute(device))
        DiagnosticDump::dumpReply(name, command.getPayload(), root);
    else if (cachedValues(command))
        dumpVariation(name, command.getPayload(), Tree::ATTR_VALUE_VARIATION_SERIAL_SCSI_DRIVE_LOG_CACHED, root);
    else
        dumpCommandStatus(command, name, root);
}

void dumpSpecialInquiry(BMICDevice& device, std::uint16_t number, const DiagnosticTree::NodePtr& root)
{
    SensePhysicalDriveCommand<PassThroughSpecialInquiryTrait, false> command(number);
    if (DiagnosticDump::executeOrRecord(command, device, "PASS_THROUGH_SPECIAL_INQUIRY", root))
        DiagnosticDump::dumpReply("PASS_THROUGH_SPECIAL_INQUIRY", command.getPayload(), root);
}

// The SEP's ASIC revision, when its own information operation succeeds and leaves one.
void dumpHardwareRevisions(Schema::SEP& sep, ReadDeviceDiagnosticInfo::NodePtr& root)
{
    const char* const operation = Interface::DiagnosticMod::SEP::OPERATION_READ_SEP_INFO;
    if (!sep.HasOperation(operation))
        return;
    if (!sep.PerformOperation(sep.GetOperation(operation)).IsSuccess())
        return;
    if (!sep.HasAttribute(SM::SEP::ATTR_NAME_ASIC_REVISION))
        return;
    ReadDeviceDiagnosticInfo::NodePtr structure = ReadDeviceDiagnosticInfo::addPseudoStructure(root, "HARDWARE_REVISIONS");
    ReadDeviceDiagnosticInfo::addTextMember(structure, "cASICRevision", sep.GetAttributeString(SM::SEP::ATTR_NAME_ASIC_REVISION));
}

} // namespace

Core::OperationReturn ReadDeviceDiagnosticInfo::visit(Schema::Array& array)
{
    return DiagnosticVisitFrame(array, SM::Array::ATTR_VALUE_TYPE_ARRAY).result;
}

Core::OperationReturn ReadDeviceDiagnosticInfo::visit(Schema::Expander& expander)
{
    DiagnosticVisitFrame frame(expander, SM::Expander::ATTR_VALUE_TYPE_EXPANDER);
    const std::uint16_t number = expander.GetDeviceNumber();
    dumpPhysicalDriveStatus(expander, frame.root, &number);
    return frame.result;
}

Core::OperationReturn ReadDeviceDiagnosticInfo::visit(Schema::SEP& sep)
{
    DiagnosticVisitFrame frame(sep, SM::SEP::ATTR_VALUE_TYPE_SEP);
    const std::uint16_t number = sep.GetDeviceNumber();
    dumpPhysicalDriveStatus(sep, frame.root, &number);
    dumpHardwareRevisions(sep, frame.root);
    return frame.result;
}

Core::OperationReturn ReadDeviceDiagnosticInfo::visit(Schema::TapeDrive& tape)
{
    DiagnosticVisitFrame frame(tape, SM::TapeDrive::ATTR_VALUE_TYPE_TAPE_DRIVE);
    const std::uint16_t number = tape.GetDeviceNumber();
    dumpDeviceBehindController(tape, number, getOwningArrayController(parentOf(tape)), false, frame.root,
                               [&] { dumpSpecialInquiry(tape, number, frame.root); });
    return frame.result;
}

Core::OperationReturn ReadDeviceDiagnosticInfo::visit(Schema::PhysicalDrive& drive)
{
    DiagnosticVisitFrame frame(drive, SM::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE);
    const std::uint16_t number = drive.GetDriveNumber();
    dumpDeviceBehindController(drive, number, getOwningController(parentOf(drive)), true, frame.root, [&] {
        if (hasInterface(drive, {PD::ATTR_VALUE_INTERFACE_SAS_SSD, PD::ATTR_VALUE_INTERFACE_SATA_SSD}))
            dumpWearGauge(drive, frame.root);
        dumpStatistics(drive, number, frame.root);
        dumpErrorLog(drive, number, frame.root);
    });
    return frame.result;
}

} // namespace Operations
