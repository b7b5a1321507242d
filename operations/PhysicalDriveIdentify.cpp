/*
 * Builds an identify-physical-drive sense command for the drive number, runs it through
 * execute-and-report, then hands the command's payload to the caller's holder and returns the
 * collected result.
 */
#include "operations/PhysicalDriveIdentify.h"

#include "commands/BmicTraits.h"
#include "commands/ControllerCommand.h"
#include "operations/ExecuteAndReport.h"

namespace Operations {

Core::OperationReturn sendIdentifyPhysicalDrive(BMICDevice& device, const unsigned short& driveNumber,
                                                Common::copy_ptr<_PHYSICAL_DRIVE_STATUS>& reply)
{
    SensePhysicalDriveCommand<IdentifyPhysicalDriveTrait, true> command(driveNumber);
    Core::OperationReturn result;
    executeAndReport(command, device, result);
    reply = command.getPayload();
    return result;
}

} // namespace Operations
