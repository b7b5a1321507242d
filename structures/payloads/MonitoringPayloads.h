/*
 * Lays out the drive monitoring records: one drive's identification texts and counters (512
 * bytes), threshold values for those counters (160), threshold violation flags (512) and control
 * words for the counters (128), each a list macro passed with its size to QV_DEFINE_PAYLOAD. The
 * control record has 43 words in the same order as the 43 entries of the statistics record, from
 * wSerialNumber through wPredictiveFailureErrors, filling 86 bytes before 42 reserved. The
 * threshold record keeps the statistics order and widths for the counters it covers. It leaves out
 * the texts, the sector and seek counts, dwReallocationSectors and the background revision, and
 * starts with wThresholdFlags, for 110 bytes before 50 reserved.
 */
#pragma once

// Drive monitoring and performance (MNP) counters, thresholds and controls.

#include "structures/PayloadLayout.h"

// The drive's identification texts and its monitoring counters.
#define QV_LAYOUT_SENSE_MNP_STATISTICS(F, A, S, SA) \
    A(CHAR, bSerialNumber, 20) \
    A(CHAR, bFirmwareRevision, 8) \
    A(CHAR, bProductRevision, 40) \
    F(DWORD, dwReferenceTime) \
    F(QWORD, qwSectorsRead) \
    F(DWORD, dwReadErrorsHard) \
    F(DWORD, dwReadErrorsRetryRecovered) \
    F(QWORD, qwReadErrorsECCCorrected) \
    F(QWORD, qwSectorsWritten) \
    F(DWORD, dwWriteErrorsHard) \
    F(DWORD, dwWriteErrorsRetryRecovered) \
    F(QWORD, qwSeekCount) \
    F(QWORD, qwSeekErrors) \
    F(DWORD, dwSpinCycles) \
    F(WORD, wSpinUpTime) \
    F(WORD, wPerformanceTest1) \
    F(WORD, wPerformanceTest2) \
    F(WORD, wPerformanceTest3) \
    F(WORD, wPerformanceTest4) \
    F(DWORD, dwReallocationSectors) \
    F(DWORD, dwReallocatedSectors) \
    F(WORD, wDRQTimeOuts) \
    F(WORD, wOtherTimeOuts) \
    F(WORD, wDriveRebuildCount) \
    F(WORD, wSpinRetries) \
    F(WORD, wRecoversFailedRead) \
    F(WORD, wRecoversFailedWrite) \
    F(WORD, wFormatErrors) \
    F(WORD, wSelfTestFailures) \
    F(DWORD, dwNotReadyFailures) \
    F(DWORD, dwRemapAbortFailures) \
    F(DWORD, dwIRQDeglitchCount) \
    F(DWORD, dwBusFaults) \
    F(DWORD, dwHotPlugCount) \
    F(WORD, wTrackRewriteErrors) \
    F(WORD, wWriteErrorsAfterRemap) \
    A(BYTE, bBackgroundFirmwareRevision, 8) \
    F(WORD, wMediaFailures) \
    F(WORD, wHardwareErrors) \
    F(WORD, wAbortedCommandFailures) \
    F(WORD, wSpinUpFailures) \
    F(WORD, wBadTargetCount) \
    F(DWORD, dwPredictiveFailureErrors) \
    A(RESERVED, reserved, 300)
// Counted end to end, the record has 68 bytes of text, then counters reaching offset 212, then 300
// reserved for a total of 512. A counter added here needs its bytes taken from the reserved area.
// It also needs a word at the same position in MNP_PARAMETER_CONTROL, so that the two lists stay
// in step. The violation record fills 268 bytes (256 of flags and four header fields) before its
// 244 reserved.
QV_DEFINE_PAYLOAD(SENSE_MNP_STATISTICS, 512)

// Threshold values for the monitoring counters.
#define QV_LAYOUT_SENSE_MNP_THRESHOLDS(F, A, S, SA) \
    F(WORD, wThresholdFlags) \
    F(DWORD, dwReferenceTime) \
    F(DWORD, dwReadErrorsHard) \
    F(DWORD, dwReadErrorsRetryRecovered) \
    F(QWORD, qwReadErrorsECCCorrected) \
    F(DWORD, dwWriteErrorsHard) \
    F(DWORD, dwWriteErrorsRetryRecovered) \
    F(QWORD, qwSeekErrors) \
    F(DWORD, dwSpinCycles) \
    F(WORD, wSpinUpTime) \
    F(WORD, wPerformanceTest1) \
    F(WORD, wPerformanceTest2) \
    F(WORD, wPerformanceTest3) \
    F(WORD, wPerformanceTest4) \
    F(DWORD, dwReallocatedSectors) \
    F(WORD, wDRQTimeouts) \
    F(WORD, wOtherTimeOuts) \
    F(WORD, wDriveRebuildCount) \
    F(WORD, wSpinRetries) \
    F(WORD, wRecoversFailedRead) \
    F(WORD, wRecoversFailedWrite) \
    F(WORD, wFormatErrors) \
    F(WORD, wSelfTestFailures) \
    F(DWORD, dwNotReadyFailures) \
    F(DWORD, dwRemapAbortFailures) \
    F(DWORD, dwIRQDeglitchCount) \
    F(DWORD, dwBusFaults) \
    F(DWORD, dwHotPlugCount) \
    F(WORD, wTrackRewriteErrors) \
    F(WORD, wWriteErrorsAfterRemap) \
    F(WORD, wMediaFailures) \
    F(WORD, wHardwareErrors) \
    F(WORD, wAbortedCommandFailures) \
    F(WORD, wSpinUpFailures) \
    F(WORD, wBadTargetCount) \
    F(DWORD, dwMaxPredictiveFailureErrors) \
    A(RESERVED, reserved, 50)
QV_DEFINE_PAYLOAD(SENSE_MNP_THRESHOLDS, 160)

// Threshold violation flags.
#define QV_LAYOUT_SENSE_MNP_VIOLATIONS(F, A, S, SA) \
    A(BYTE, pbThresholdViolationFlags, 256) \
    F(WORD, wOffsetToExtendedThresholdViolationFlags) \
    F(WORD, wMaximumPhysicalDevicesSupported) \
    F(DWORD, dwTotalStructureLength) \
    F(DWORD, dwFixedStructureLength) \
    A(RESERVED, reserved, 244)
QV_DEFINE_PAYLOAD(SENSE_MNP_VIOLATIONS, 512)

// One control word per monitoring counter.
#define QV_LAYOUT_MNP_PARAMETER_CONTROL(F, A, S, SA) \
    F(WORD, wSerialNumber) \
    F(WORD, wFirmwareRevision) \
    F(WORD, wProductRevision) \
    F(WORD, wReferenceTime) \
    F(WORD, wSectorsRead) \
    F(WORD, wReadErrorsHard) \
    F(WORD, wReadErrorsRetryRecovered) \
    F(WORD, wReadErrorsECCCorrected) \
    F(WORD, wSectorsWritten) \
    F(WORD, wWriteErrorsHard) \
    F(WORD, wWriteErrorsRetryRecovered) \
    F(WORD, wSeekCount) \
    F(WORD, wSeekErrors) \
    F(WORD, wSpinCycles) \
    F(WORD, wSpinUpTime) \
    F(WORD, wPerformanceTest1) \
    F(WORD, wPerformanceTest2) \
    F(WORD, wPerformanceTest3) \
    F(WORD, wPerformanceTest4) \
    F(WORD, wReallocationSects) \
    F(WORD, wReallocatedSects) \
    F(WORD, wDRQTimeouts) \
    F(WORD, wOtherTimeouts) \
    F(WORD, wDriveRebuildCount) \
    F(WORD, wSpinRetries) \
    F(WORD, wRecoversFailedRead) \
    F(WORD, wRecoversFailedWrite) \
    F(WORD, wFormatErrors) \
    F(WORD, wSelfTestFailures) \
    F(WORD, wNotReadyFailures) \
    F(WORD, wRemapAbortFailures) \
    F(WORD, wIRQDeglitchCount) \
    F(WORD, wBusFaults) \
    F(WORD, wHotPlugCount) \
    F(WORD, wTrackRewriteErrors) \
    F(WORD, wWriteErrorsAfterRemap) \
    F(WORD, wBackgroundFirmwareRevision) \
    F(WORD, wMediaFailures) \
    F(WORD, wHardwareErrors) \
    F(WORD, wAbortedCommandFailures) \
    F(WORD, wSpinUpFailures) \
    F(WORD, wBadTargetCount) \
    F(WORD, wPredictiveFailureErrors) \
    A(RESERVED, reserved, 42)
QV_DEFINE_PAYLOAD(MNP_PARAMETER_CONTROL, 128)
