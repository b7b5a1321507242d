/*
 * Fails the visited physical drive through its controller. visit puts the drive's number into a
 * FAIL PHYSICAL DRIVE payload, sends it over the drive's own BMIC transport, and returns the
 * status that executeAndReport records, which starts as success.
 */
#include "operations/info/WriteFailPhysicalDrive.h"

#include "commands/BmicTraits.h"
#include "commands/ControllerCommand.h"
#include "core/OperationReturn.h"
#include "core/vocabulary/DiagnosticModOperations.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/ExecuteAndReport.h"
#include "schema/PhysicalDrive.h"

namespace Operations {

WriteFailPhysicalDrive::WriteFailPhysicalDrive() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION)
{
}

Core::OperationReturn WriteFailPhysicalDrive::visit(Schema::PhysicalDrive& drive)
{
    Core::OperationReturn result(Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    Common::copy_ptr<_FAIL_PHYSICAL_DRIVE_OPERATION> payload;
    // GetDriveNumber is the only value taken from the schema object; no other payload field is set
    // here.
    payload->wPhysicalDrive = drive.GetDriveNumber();
    SetControllerCommand<FailPhysicalDriveTrait> fail(payload);
    executeAndReport(fail, static_cast<BMICDevice&>(drive), result);
    return result;
}

std::string WriteFailPhysicalDrive::pNameImpl() const
{
    return Interface::DiagnosticMod::PhysicalDrive::OPERATION_WRITE_FAIL_PHYSICAL_DRIVE;
}

int WriteFailPhysicalDrive::pTypeImpl() const
{
    return TYPE_WRITE;
}

} // namespace Operations
