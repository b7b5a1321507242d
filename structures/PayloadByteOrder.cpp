/*
 * Implements the per-payload byte-order converters as tables of field offsets and widths.
 * QV_PAYLOAD_BYTE_ORDER turns a payload's member list into a static table and a convert function.
 * That function passes each entry to convertFieldAt, which converts the field in place when the
 * buffer holds all of it. The serial drive error log is written out by hand because its entries
 * are an array of a second structure, each converted at its own base offset. Bytes that no table
 * lists, such as text or byte arrays, are left as they are.
 */
#include "structures/PayloadByteOrder.h"

#include <cstring>
#include <utility>

#include "structures/BufferBounds.h"
#include "structures/ByteOrder.h"

namespace {

// One multi-byte field of a payload: its byte offset from the start of the record and its width in
// bytes.
struct ByteOrderField {
    std::size_t offset;
    std::size_t width;
};

// Skips a null buffer and any field not wholly within length, so a short reply converts only the
// fields it fully holds. The direction is passed on unchanged.
void convertFieldAt(void* buffer, std::size_t length, std::size_t offset, std::size_t width, int direction)
{
    if (buffer != nullptr && bufferHolds(length, offset, width))
        convertPayloadNumber(static_cast<unsigned char*>(buffer) + offset, width, direction);
}

// Converts the fields of a record that starts at `base` within the buffer.
template <std::size_t N>
void convertFields(void* buffer, std::size_t length, std::size_t base, const ByteOrderField (&fields)[N],
                   int direction)
{
    // Each field is converted on its own at base plus its offset, so the order of the table does
    // not decide which fields are converted.
    for (const ByteOrderField& field : fields)
        convertFieldAt(buffer, length, base + field.offset, field.width, direction);
}

} // namespace

// sizeof through std::declval, rather than Payload::member, lets a dotted path such as
// logicalDriveParamTable.wMaxCylinders name a field of a nested structure, as offsetof is given
// the same path. FIELD binds to whichever Payload alias is in scope where it expands.
#define FIELD(member) ByteOrderField{offsetof(Payload, member), sizeof(std::declval<Payload&>().member)}

// Defines convert for payload _NAME, turning the member list into one static table converted with
// the record starting at offset 0. Each NAME used here needs a matching
// QV_DECLARE_PAYLOAD_BYTE_ORDER in the header, because this defines a member of that explicit
// specialization.
#define QV_PAYLOAD_BYTE_ORDER(NAME, ...)                                                                     \
    void PayloadByteOrder<_##NAME>::convert(void* buffer, std::size_t length, int direction)                 \
    {                                                                                                        \
        using Payload = _##NAME;                                                                             \
        static constexpr ByteOrderField fields[] = {__VA_ARGS__};                                            \
        convertFields(buffer, length, 0, fields, direction);                                                 \
    }

// Each entry lists only the multi-byte members of its payload. A member left out keeps the byte
// order it had in the buffer.
QV_PAYLOAD_BYTE_ORDER(SENSE_EXPANSION_ABILITY, FIELD(dwSupportFlags), FIELD(dwExpansionMemorySize))
QV_PAYLOAD_BYTE_ORDER(PASS_THROUGH_SPECIAL_INQUIRY, FIELD(dwNumberInquiryCommands), FIELD(dwInquirySenseInfo),
                      FIELD(dwDeviceInformationPageSenseInfo), FIELD(dwTorvexInquiryPageSenseInfo))
QV_PAYLOAD_BYTE_ORDER(MAINTENANCE_OPERATION, FIELD(dwDuration), FIELD(dwElapsed))
QV_PAYLOAD_BYTE_ORDER(SURFACE_STATUS, FIELD(wCurrentDrive), FIELD(wSurfaceDelay))
QV_PAYLOAD_BYTE_ORDER(MNP_STATUS, FIELD(wCurrentDrive), FIELD(wTimerRemaining), FIELD(wMNPDelay))
QV_PAYLOAD_BYTE_ORDER(CONTROLLER_PARAMETERS, FIELD(wParityStripes), FIELD(wQueueDepth), FIELD(wElevatorTrend),
                      FIELD(dwOSSpecific), FIELD(dwMaxCoalesceDelay))
QV_PAYLOAD_BYTE_ORDER(CACHE_CONFIG_STATUS, FIELD(dwCacheDisabledMap), FIELD(wReadCacheSize),
                      FIELD(wWriteCacheSize), FIELD(dwCacheFlags), FIELD(wCacheDisableCode),
                      FIELD(wTotalMemorySize), FIELD(wBatteryCount), FIELD(wBatteryStatus),
                      FIELD(wParityReadErrors), FIELD(wParityWriteErrors), FIELD(wFailedBatteries),
                      FIELD(dwCacheFailureMap), FIELD(wNonBatteryBackedMemorySize),
                      FIELD(wTotalAvailableMemorySize))
QV_PAYLOAD_BYTE_ORDER(SENSE_BUS_PARAMETERS, FIELD(wConnectionFlags))
QV_PAYLOAD_BYTE_ORDER(IDENTIFY_CONTROLLER, FIELD(dwConfigurationSignature), FIELD(dwDrivePresentMap),
                      FIELD(dwExternalDriveMap), FIELD(dwBoardID), FIELD(dwNonDiskMap),
                      FIELD(dwMaximumBlocks), FIELD(dwControllerClock), FIELD(wTaskFlags),
                      FIELD(wTotalAvailableMemorySize), FIELD(wMaximumPhysicalDrivesPerLogicalUnit),
                      FIELD(wHostInitializationCode), FIELD(wQuolaImageSize), FIELD(wOptionRomFWBuild))
QV_PAYLOAD_BYTE_ORDER(FAIL_PHYSICAL_DRIVE_OPERATION, FIELD(wPhysicalDrive))
QV_PAYLOAD_BYTE_ORDER(LOGICAL_DRIVE_STATUS, FIELD(dwDriveFailureMap), FIELD(dwBlocksLeftToRecover),
                      FIELD(dwReplacementDriveMap), FIELD(dwActiveSpareMap), FIELD(dwReplacedMarkedOKMap),
                      FIELD(qwBigBlocksLeftToRecover), FIELD(wNeverAccessedLBAZonesMap),
                      FIELD(wUnwrittenLBAZonesMap))
QV_PAYLOAD_BYTE_ORDER(IDENTIFY_LOGICAL_DRIVE, FIELD(wBlockSize), FIELD(dwBlocksOnVolume),
                      FIELD(logicalDriveParamTable.wMaxCylinders),
                      FIELD(logicalDriveParamTable.wPreCompCylinder),
                      FIELD(logicalDriveParamTable.wMaxPhysicalCylinders),
                      FIELD(logicalDriveParamTable.wLandingZone), FIELD(dwVolumeIdentifier),
                      FIELD(qwBigBlocksInLogicalDrive))
QV_PAYLOAD_BYTE_ORDER(LOGICAL_DRIVE_CONFIG, FIELD(dwSignature), FIELD(wCPCPort), FIELD(wPhysicalDrives),
                      FIELD(wAssignedDrives), FIELD(wFaultToleranceMode),
                      FIELD(wDrivesConsumedForFaultTolerance), FIELD(qwBigBlocksInLogicalDrive),
                      FIELD(wBlockSize), FIELD(logicalDriveParamTable.wMaxCylinders),
                      FIELD(logicalDriveParamTable.wPreCompCylinder),
                      FIELD(logicalDriveParamTable.wMaxPhysicalCylinders),
                      FIELD(logicalDriveParamTable.wLandingZone), FIELD(dwDriveAssignmentMap),
                      FIELD(wDistribution), FIELD(dwSpareAssignmentMap), FIELD(wOS), FIELD(dwDataOffset),
                      FIELD(dwBlocksOnVolume), FIELD(dwBlocksPerDrive), FIELD(qwExtendedOffsetToData),
                      FIELD(qwExtendedBlocksPerDrive))
QV_PAYLOAD_BYTE_ORDER(SENSE_MNP_STATISTICS, FIELD(dwReferenceTime), FIELD(qwSectorsRead),
                      FIELD(dwReadErrorsHard), FIELD(dwReadErrorsRetryRecovered),
                      FIELD(qwReadErrorsECCCorrected), FIELD(qwSectorsWritten), FIELD(dwWriteErrorsHard),
                      FIELD(dwWriteErrorsRetryRecovered), FIELD(qwSeekCount), FIELD(qwSeekErrors),
                      FIELD(dwSpinCycles), FIELD(wSpinUpTime), FIELD(wPerformanceTest1),
                      FIELD(wPerformanceTest2), FIELD(wPerformanceTest3), FIELD(wPerformanceTest4),
                      FIELD(dwReallocationSectors), FIELD(dwReallocatedSectors), FIELD(wDRQTimeOuts),
                      FIELD(wOtherTimeOuts), FIELD(wDriveRebuildCount), FIELD(wSpinRetries),
                      FIELD(wRecoversFailedRead), FIELD(wRecoversFailedWrite), FIELD(wFormatErrors),
                      FIELD(wSelfTestFailures), FIELD(dwNotReadyFailures), FIELD(dwRemapAbortFailures),
                      FIELD(dwIRQDeglitchCount), FIELD(dwBusFaults), FIELD(dwHotPlugCount),
                      FIELD(wTrackRewriteErrors), FIELD(wWriteErrorsAfterRemap), FIELD(wMediaFailures),
                      FIELD(wHardwareErrors), FIELD(wAbortedCommandFailures), FIELD(wSpinUpFailures),
                      FIELD(wBadTargetCount), FIELD(dwPredictiveFailureErrors))
QV_PAYLOAD_BYTE_ORDER(PHYSICAL_DRIVE_STATUS, FIELD(wLogicalBlockSize), FIELD(dwTotalBlocks),
                      FIELD(dwReservedBlocks), FIELD(dwSpiSpeedRules), FIELD(dwRPM),
                      FIELD(qwBIGTotalBlockCount), FIELD(qwRISStartingLBA), FIELD(dwRISSize),
                      FIELD(wPHYCount), FIELD(wCurrentQDepthLimit), FIELD(wPowerOnHours),
                      FIELD(wPercentEnduranceUsed))

#undef QV_PAYLOAD_BYTE_ORDER

// Every one of the 64 entries is converted, whatever the log's entry count says.
void PayloadByteOrder<_SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG>::convert(void* buffer, std::size_t length,
                                                                      int direction)
{
    using Payload = _SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG;
    // The header and trailer tables are built here, before the inner scope redefines Payload, so
    // their FIELD entries take offsets from the log structure itself.
    static constexpr ByteOrderField header[] = {FIELD(wEntryCount), FIELD(dwErrorsLogged)};
    static constexpr ByteOrderField trailer[] = {FIELD(dwReferenceTime)};
    convertFields(buffer, length, 0, header, direction);
    {
        using Payload = _PHYSICAL_DRIVE_ERROR_LOG_ENTRY;
        // Payload now names the entry type, so these offsets are relative to the start of one
        // entry.
        static constexpr ByteOrderField entry[] = {FIELD(dwBlock), FIELD(dwReferenceTime),
                                                   FIELD(wAdditionalInformation)};
        // The entry count is the array's size divided by the entry size, fixed at compile time.
        constexpr std::size_t entries =
            sizeof(_SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG::PhysicalDriveErrorLogEntries) /
            sizeof(_PHYSICAL_DRIVE_ERROR_LOG_ENTRY);
        // Entry i starts at the array's offset plus i entry sizes. Fields of entries beyond length
        // are skipped one by one in convertFieldAt.
        for (std::size_t i = 0; i < entries; ++i)
            convertFields(buffer, length,
                          offsetof(_SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG, PhysicalDriveErrorLogEntries) +
                              i * sizeof(Payload),
                          entry, direction);
    }
    // The trailer offset, like the header's, is measured from the start of the log, hence base 0.
    convertFields(buffer, length, 0, trailer, direction);
}

#undef FIELD
