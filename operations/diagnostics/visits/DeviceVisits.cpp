#include "operations/diagnostics/engine/ReadDeviceDiagnosticInfo.h"

#include "operations/OwningController.h"
#include "operations/diagnostics/visits/VisitFrame.h"
#include "schema/Array.h"
#include "schema/Expander.h"
#include "schema/ExternalArrayController.h"
#include "schema/HostBusAdapter.h"
#include "schema/LogicalDrive.h"
#include "schema/NonVeltraPhysicalDrive.h"
#include "schema/PhysicalDrive.h"
#include "schema/SEP.h"
#include "schema/TapeDrive.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "schema/vocabulary/ExternalArrayControllerNames.h"
#include "schema/vocabulary/PhysicalDriveNames.h"

// The devices behind a controller and the controller's logical drives: the controller's status
// record of each device, the device's own SCSI pages and, for solid-state drives, the wear gauge.
namespace Operations {

namespace {

namespace SM = Interface::StorageMod;
namespace PD = Interface::StorageMod::PhysicalDrive;

// The SCSI pages of devices behind a controller of this family are not read.
bool pagesReadable(Core::Device& device)
{
    const Common::shared_ptr<Core::Device> parent = device.HasParent() ? device.GetParent() : Common::shared_ptr<Core::Device>();
    const Common::shared_ptr<Core::Device> controller = getOwningController(parent);
    return !controller || !controller->HasAttributeValue(SM::ArrayController::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY,
                                                         SM::ArrayController::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_NDX_ZUBIN);
}

bool hasInterface(Core::Device& device, std::initializer_list<const char*> interfaces)
{
    for (const char* value : interfaces)
        if (device.HasAttributeValue(PD::ATTR_NAME_INTERFACE, value))
            return true;
    return false;
}

} // namespace

Core::OperationReturn ReadDeviceDiagnosticInfo::visit(Schema::Array& array)
{
    return DiagnosticVisitFrame(array, SM::Array::ATTR_VALUE_TYPE_ARRAY).result;
}

Core::OperationReturn ReadDeviceDiagnosticInfo::visit(Schema::HostBusAdapter& adapter)
{
    return DiagnosticVisitFrame(adapter, SM::HostBusAdapter::ATTR_VALUE_TYPE_HBA).result;
}

Core::OperationReturn ReadDeviceDiagnosticInfo::visit(Schema::Expander& expander)
{
    DiagnosticVisitFrame frame(expander, SM::Expander::ATTR_VALUE_TYPE_EXPANDER);
    const std::uint16_t number = expander.GetDeviceNumber();
    dumpPhysicalDriveStatus(expander, frame.root, &number);
    return frame.result;
}

Core::OperationReturn ReadDeviceDiagnosticInfo::visit(Schema::ExternalArrayController& controller)
{
    DiagnosticVisitFrame frame(controller, SM::ExternalArrayController::ATTR_VALUE_TYPE_EXTERNAL_ARRAY_CONTROLLER);
    const std::uint16_t number = controller.GetDeviceNumber();
    dumpPhysicalDriveStatus(controller, frame.root, &number);
    return frame.result;
}

Core::OperationReturn ReadDeviceDiagnosticInfo::visit(Schema::SEP& sep)
{
    DiagnosticVisitFrame frame(sep, SM::SEP::ATTR_VALUE_TYPE_SEP);
    const std::uint16_t number = sep.GetDeviceNumber();
    dumpPhysicalDriveStatus(sep, frame.root, &number);
    return frame.result;
}

Core::OperationReturn ReadDeviceDiagnosticInfo::visit(Schema::TapeDrive& tape)
{
    DiagnosticVisitFrame frame(tape, SM::TapeDrive::ATTR_VALUE_TYPE_TAPE_DRIVE);
    const std::uint16_t number = tape.GetDeviceNumber();
    dumpPhysicalDriveStatus(tape, frame.root, &number);
    if (pagesReadable(tape)) {
        dumpVpdPage80(tape, frame.root);
        dumpVpdPage83(tape, frame.root);
    }
    return frame.result;
}

Core::OperationReturn ReadDeviceDiagnosticInfo::visit(Schema::PhysicalDrive& drive)
{
    DiagnosticVisitFrame frame(drive, SM::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE);
    const std::uint16_t number = drive.GetDriveNumber();
    dumpPhysicalDriveStatus(drive, frame.root, &number);
    if (hasInterface(drive, {PD::ATTR_VALUE_INTERFACE_SAS_SSD, PD::ATTR_VALUE_INTERFACE_SATA_SSD}))
        dumpWearGauge(drive, frame.root);
    if (pagesReadable(drive)) {
        dumpModeSense10(drive, frame.root);
        dumpVpdPage80(drive, frame.root);
        dumpVpdPage83(drive, frame.root);
    }
    return frame.result;
}

Core::OperationReturn ReadDeviceDiagnosticInfo::visit(Schema::NonVeltraPhysicalDrive& drive)
{
    DiagnosticVisitFrame frame(drive, SM::NonVeltraPhysicalDrive::ATTR_VALUE_TYPE_NON_VELTRA_PHYSICAL_DRIVE);
    if (hasInterface(drive, {PD::ATTR_VALUE_INTERFACE_SAS_SSD, PD::ATTR_VALUE_INTERFACE_SATA_SSD,
                             PD::ATTR_VALUE_INTERFACE_NVME}))
        dumpWearGauge(drive, frame.root);
    return frame.result;
}

Core::OperationReturn ReadDeviceDiagnosticInfo::visit(Schema::LogicalDrive& drive)
{
    DiagnosticVisitFrame frame(drive, SM::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE);
    dumpVpdPage80(drive, frame.root);
    dumpVpdPage83(drive, frame.root);
    return frame.result;
}

} // namespace Operations
