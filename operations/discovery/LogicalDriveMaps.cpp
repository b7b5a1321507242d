/*
 * Walks a controller's logical drives with BMIC sense commands and merges the drive maps of each
 * configured drive into one LogicalDriveSets. collectLogicalDriveMaps counts the configured drives
 * it finds against the identify reply and stops once the result holds a failure. collectOne reads
 * configuration and status and passes over numbers without assigned drives.
 * addOriginalConfiguration adds the original data drives only when the configuration flag says an
 * original configuration exists.
 */
#include "operations/discovery/LogicalDriveMaps.h"

#include "commands/BmicTraits.h"
#include "commands/LogicalDriveCommand.h"
#include "operations/ExecuteAndReport.h"
#include "operations/DriveSets.h"
#include "operations/LogicalDriveDriveSets.h"

namespace Operations {

namespace {

void addOriginalConfiguration(BMICDevice& transport, unsigned number, LogicalDriveSets& sets,
                              Core::OperationReturn& result)
{
    SenseLogicalDriveCommand<SenseOriginalLogicalDriveConfigurationTrait> original(static_cast<std::uint16_t>(number));
    // A failure here does not change collectOne's return value; the walk ends on it because
    // collectLogicalDriveMaps tests result.IsSuccess() before each number.
    if (executeAndReport(original, transport, result) && result.IsSuccess() &&
        original.getPayload()->wAssignedDrives != 0)
        addDrives(sets.original, replyDriveSet(original.getPayload(), LOGICAL_DRIVE_DATA_DRIVES, transport));
}

// True when the number is a configured logical drive.
bool collectOne(BMICDevice& transport, unsigned number, LogicalDriveSets& sets, Core::OperationReturn& result)
{
    const std::uint16_t index = static_cast<std::uint16_t>(number);
    SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> configuration(index);
    if (!executeAndReport(configuration, transport, result))
        return false;
    // Status is read before the assigned-drive check, so each unconfigured number still costs two
    // commands.
    SenseLogicalDriveCommand<SenseLogicalDriveStatusTrait> status(index);
    if (!executeAndReport(status, transport, result))
        return false;
    const _LOGICAL_DRIVE_CONFIG& config = *configuration.getPayload();
    // A number with no assigned drives is not configured: it is not counted, and the next number
    // is tried.
    if (config.wAssignedDrives == 0)
        return false;
    addDrives(sets.data, replyDriveSet(configuration.getPayload(), LOGICAL_DRIVE_DATA_DRIVES, transport));
    addDrives(sets.spares, replyDriveSet(configuration.getPayload(), LOGICAL_DRIVE_SPARE_DRIVES, transport));
    addDrives(sets.activeSpares, replyDriveSet(status.getPayload(), LOGICAL_DRIVE_ACTIVE_SPARES, transport));
    if ((config.bConfigurationFlags & LOGICAL_DRIVE_HAS_ORIGINAL_CONFIGURATION) != 0)
        addOriginalConfiguration(transport, number, sets, result);
    return true;
}

} // namespace

void collectLogicalDriveMaps(BMICDevice& transport, const _IDENTIFY_CONTROLLER& identify, LogicalDriveSets& sets,
                             Core::OperationReturn& result)
{
    const unsigned configured = configuredLogicalDrives(identify);
    const unsigned maximum = transport.getMaxLogicalDevices();
    unsigned found = 0;
    // With 2 configured drives at numbers 0 and 5 and a maximum of 64, numbers 0 to 5 are read and
    // the walk stops. With 0 configured, no command runs.
    for (unsigned number = 0; result.IsSuccess() && number < maximum && found < configured; ++number)
        if (collectOne(transport, number, sets, result))
            ++found;
}

} // namespace Operations
