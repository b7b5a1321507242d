#include "operations/discovery/LogicalDriveMaps.h"

#include "commands/BmicTraits.h"
#include "commands/LogicalDriveCommand.h"
#include "operations/ExecuteAndReport.h"
#include "operations/DriveSets.h"
#include "structures/ByteOrder.h"

#include <cstddef>

namespace Operations {

namespace {

const unsigned char EXTENDED_COUNT = 0xFF;
const unsigned char HAS_ORIGINAL_CONFIGURATION = 0x02;

const DriveSetPlace DATA_DRIVES = {offsetof(_LOGICAL_DRIVE_CONFIG, pbBigDriveAssignmentMap),
                                   offsetof(_LOGICAL_DRIVE_CONFIG, wOffsetToExtendedDriveAssignmentMap)};
const DriveSetPlace SPARE_DRIVES = {offsetof(_LOGICAL_DRIVE_CONFIG, pbBigSpareAssignmentMap),
                                    offsetof(_LOGICAL_DRIVE_CONFIG, wOffsetToExtendedSpareAssignmentMap)};
const DriveSetPlace ACTIVE_SPARES = {offsetof(_LOGICAL_DRIVE_STATUS, pbBigActiveSpareMap),
                                     offsetof(_LOGICAL_DRIVE_STATUS, wOffsetToExtendedActiveSpareMap)};

template <typename Reply>
PhysicalDriveMap driveSet(const Reply& reply, const DriveSetPlace& place, BMICDevice& transport)
{
    return readDriveSet(reply.get(), reply.byteSize(), place, transport);
}

unsigned configuredCount(const _IDENTIFY_CONTROLLER& identify)
{
    if (identify.bConfiguredLogicalDrives != EXTENDED_COUNT)
        return identify.bConfiguredLogicalDrives;
    return Common::littleEndian16(identify.wExtendedLogicalUnitCount);
}

void addOriginalConfiguration(BMICDevice& transport, unsigned number, LogicalDriveSets& sets,
                              Core::OperationReturn& result)
{
    SenseLogicalDriveCommand<SenseOriginalLogicalDriveConfigurationTrait> original(static_cast<std::uint16_t>(number));
    if (executeAndReport(original, transport, result) && result.IsSuccess() &&
        original.getPayload()->wAssignedDrives != 0)
        addDrives(sets.original, driveSet(original.getPayload(), DATA_DRIVES, transport));
}

// True when the number is a configured logical drive.
bool collectOne(BMICDevice& transport, unsigned number, LogicalDriveSets& sets, Core::OperationReturn& result)
{
    const std::uint16_t index = static_cast<std::uint16_t>(number);
    SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> configuration(index);
    if (!executeAndReport(configuration, transport, result))
        return false;
    SenseLogicalDriveCommand<SenseLogicalDriveStatusTrait> status(index);
    if (!executeAndReport(status, transport, result))
        return false;
    const _LOGICAL_DRIVE_CONFIG& config = *configuration.getPayload();
    if (config.wAssignedDrives == 0)
        return false;
    addDrives(sets.data, driveSet(configuration.getPayload(), DATA_DRIVES, transport));
    addDrives(sets.spares, driveSet(configuration.getPayload(), SPARE_DRIVES, transport));
    addDrives(sets.activeSpares, driveSet(status.getPayload(), ACTIVE_SPARES, transport));
    if ((config.bConfigurationFlags & HAS_ORIGINAL_CONFIGURATION) != 0)
        addOriginalConfiguration(transport, number, sets, result);
    return true;
}

} // namespace

void collectLogicalDriveMaps(BMICDevice& transport, const _IDENTIFY_CONTROLLER& identify, LogicalDriveSets& sets,
                             Core::OperationReturn& result)
{
    const unsigned configured = configuredCount(identify);
    const unsigned maximum = transport.getMaxLogicalDevices();
    unsigned found = 0;
    for (unsigned number = 0; result.IsSuccess() && number < maximum && found < configured; ++number)
        if (collectOne(transport, number, sets, result))
            ++found;
}

} // namespace Operations
