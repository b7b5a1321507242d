/*
 * Reads the controller's monitoring counters for one stamped drive and publishes them as decimal
 * attributes on it. publishMNPStatistics checks the stamp in the identify reply. It runs SENSE MNP
 * STATISTICS for the since-factory, drive-only set and passes the payload to publishMNPCounters
 * only when the command succeeds. Each counter is tested at its own field width, so the all-ones
 * marker is 0xFFFF for a 16-bit field and 0xFFFFFFFF for a 32-bit one.
 */
#include "operations/info/PhysicalDriveMNPStatistics.h"

#include "commands/BmicLeafCommands.h"
#include "operations/info/PhysicalDrivePublish.h"
#include "schema/PhysicalDrive.h"
#include "schema/vocabulary/PhysicalDriveInfoNames.h"

#include <limits>

namespace Operations {

namespace {

namespace Drive = Interface::StorageMod::PhysicalDrive;

// The counters since the factory (selector 0) of the drive-only statistics (qualifier 2).
const std::uint8_t SINCE_FACTORY = 0;
const std::uint8_t DRIVE_STATISTICS = 2;
const std::uint32_t MINUTES_PER_HOUR = 60;

template <typename T>
bool isAllOnes(T value)
{
    // Compares with the maximum of T itself, so the type of the field passed in decides which
    // value counts as not kept.
    return value == std::numeric_limits<T>::max();
}

template <typename T>
void publishCounter(Core::AttributeSource& drive, const char* name, T value)
{
    if (!isAllOnes(value))
        publish(drive, name, decimal(value));
}

} // namespace

void publishMNPCounters(Core::AttributeSource& drive, const _SENSE_MNP_STATISTICS& s)
{
    // dwReferenceTime is in minutes and the division truncates: 150 minutes publish as 2 hours.
    // This value and the predictive failures skip the all-ones test.
    publish(drive, Drive::ATTR_NAME_MNP_SERVICE_HOURS, decimal(s.dwReferenceTime / MINUTES_PER_HOUR));
    publish(drive, Drive::ATTR_NAME_MNP_PREDICTIVE_FAILURES, decimal(s.dwPredictiveFailureErrors));
    publishCounter(drive, Drive::ATTR_NAME_MNP_SECTORS_READ, s.qwSectorsRead);
    publishCounter(drive, Drive::ATTR_NAME_MNP_SECTORS_WRITTEN, s.qwSectorsWritten);
    publishCounter(drive, Drive::ATTR_NAME_MNP_HARD_READ_ERRORS, s.dwReadErrorsHard);
    publishCounter(drive, Drive::ATTR_NAME_MNP_RETRY_RECOVERED_READ_ERRORS, s.dwReadErrorsRetryRecovered);
    publishCounter(drive, Drive::ATTR_NAME_MNP_ECC_RECOVERED_READ_ERRORS, s.qwReadErrorsECCCorrected);
    publishCounter(drive, Drive::ATTR_NAME_MNP_HARD_WRITE_ERRORS, s.dwWriteErrorsHard);
    publishCounter(drive, Drive::ATTR_NAME_MNP_RETRY_RECOVERED_WRITE_ERRORS, s.dwWriteErrorsRetryRecovered);
    publishCounter(drive, Drive::ATTR_NAME_MNP_SEEK_COUNT, s.qwSeekCount);
    publishCounter(drive, Drive::ATTR_NAME_MNP_SEEK_ERRORS, s.qwSeekErrors);
    publishCounter(drive, Drive::ATTR_NAME_MNP_HOT_PLUG_COUNT, s.dwHotPlugCount);
    publishCounter(drive, Drive::ATTR_NAME_MNP_FAILED_READ_RECOVERS, s.wRecoversFailedRead);
    publishCounter(drive, Drive::ATTR_NAME_MNP_SCSI_BUS_FAULTS, s.dwBusFaults);
    publishCounter(drive, Drive::ATTR_NAME_MNP_DRQ_TIME_OUTS, s.wDRQTimeOuts);
    publishCounter(drive, Drive::ATTR_NAME_MNP_OTHER_TIME_OUTS, s.wOtherTimeOuts);
    publishCounter(drive, Drive::ATTR_NAME_MNP_SPIN_UP_ERRORS, s.wSpinRetries);
    publishCounter(drive, Drive::ATTR_NAME_MNP_FORMAT_ERRORS, s.wFormatErrors);
    publishCounter(drive, Drive::ATTR_NAME_MNP_NOT_READY_ERRORS, s.dwNotReadyFailures);
    publishCounter(drive, Drive::ATTR_NAME_MNP_FAILED_WRITE_RECOVERS, s.wRecoversFailedWrite);
    publishCounter(drive, Drive::ATTR_NAME_MNP_ABORTED_COMMANDS, s.wAbortedCommandFailures);
    publishCounter(drive, Drive::ATTR_NAME_MNP_HARDWARE_ERRORS, s.wHardwareErrors);
    publishCounter(drive, Drive::ATTR_NAME_MNP_MEDIA_FAILURES, s.wMediaFailures);
    publishCounter(drive, Drive::ATTR_NAME_MNP_BAD_TARGET_ERRORS, s.wBadTargetCount);
}

void publishMNPStatistics(Schema::PhysicalDrive& drive, const _PHYSICAL_DRIVE_STATUS& identify)
{
    // An unstamped drive gets no command and no MNP attributes; earlier ones are left in place.
    if (identify.bTorvexDriveStamped == 0)
        return;
    SenseMNPStatistics command(drive.GetDriveNumber(), SINCE_FACTORY, DRIVE_STATISTICS);
    // The payload is read only after a successful execute.
    if (command.execute(drive))
        publishMNPCounters(drive, *command.getPayload());
}

} // namespace Operations
