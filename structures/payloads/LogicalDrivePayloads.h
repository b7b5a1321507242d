/*
 * Lays out three fixed-size byte records for one logical drive: its stored configuration (1024
 * bytes), the identity the controller presents to the host (512) and its status (1536). Each is a
 * list macro with four entry forms (a field, a counted array, a nested layout and a counted array
 * of nested layouts), passed with its total size to QV_DEFINE_PAYLOAD. Configuration and identity
 * both nest DRIVE_PARAM_TABLE, so its size moves every later field in both. In the status record
 * the 32-bit maps have as many bits as the 32-entry arrays have elements, and the 16-byte Big maps
 * have 128, as many as pwBigRemapCount.
 */
#pragma once

// Logical-drive configuration, identity and status.

#include "structures/PayloadLayout.h"
#include "structures/payloads/DriveParamTablePayload.h"

// The configuration of one logical drive.
#define QV_LAYOUT_LOGICAL_DRIVE_CONFIG(F, A, S, SA) \
    F(DWORD, dwSignature) \
    F(WORD, wCPCPort) \
    F(BYTE, bDataDistributionMode) \
    F(BYTE, bSurfaceAnalysisControl) \
    F(WORD, wPhysicalDrives) \
    F(WORD, wAssignedDrives) \
    F(WORD, wFaultToleranceMode) \
    F(WORD, wDrivesConsumedForFaultTolerance) \
    F(QWORD, qwBigBlocksInLogicalDrive) \
    F(WORD, wBlockSize) \
    F(BYTE, bMoreUnitFlags) \
    A(RESERVED, reserved1, 1) \
    F(BYTE, bFastParityInitialization) \
    F(BYTE, bNumberOfParityGroups) \
    S(DRIVE_PARAM_TABLE, logicalDriveParamTable) \
    F(DWORD, dwDriveAssignmentMap) \
    F(WORD, wDistribution) \
    F(DWORD, dwSpareAssignmentMap) \
    F(BYTE, bBreakUpFlags) \
    F(BYTE, bConfigurationFlags) \
    F(DWORD, dwOtherVolumeSignature) \
    F(WORD, wOS) \
    F(BYTE, bControllerOrder) \
    F(BYTE, bAdditionalInfo) \
    F(DWORD, dwDataOffset) \
    F(BYTE, bBackedOutWriteDrives) \
    F(BYTE, bParityDistributionMode) \
    F(BYTE, bParityShiftFactor) \
    F(BYTE, bBIOSDisableFlag) \
    F(DWORD, dwBlocksOnVolume) \
    F(DWORD, dwBlocksPerDrive) \
    F(BYTE, bConfigModMajorVer) \
    F(BYTE, bConfigModMinorVer) \
    F(BYTE, bGUIMajorVer) \
    F(BYTE, bGUIMinorVer) \
    F(BYTE, bGUIOptions) \
    F(BYTE, bLogicalDriveProperty) \
    F(BYTE, bLogicalDriveAlignment) \
    F(DWORD, dwBackupTimestamp) \
    A(BYTE, bScratchPad, 5) \
    A(BYTE, pbBigDriveAssignmentMap, 16) \
    A(BYTE, pbBigSpareAssignmentMap, 16) \
    F(BYTE, bSnapshotSourceVolume) \
    F(BYTE, bDriveTypeMixFlag) \
    A(RESERVED, reserved2, 96) \
    F(BYTE, bSnapshotResourceVolumeFlag) \
    F(BYTE, bSnapshotRISCounter) \
    F(WORD, wExtendedSnapshotSourceVolume) \
    F(WORD, wOtherVolumeDriveNumber) \
    F(QWORD, qwExtendedOffsetToData) \
    F(QWORD, qwExtendedBlocksPerDrive) \
    F(WORD, wOffsetToExtendedDriveAssignmentMap) \
    F(WORD, wOffsetToExtendedSpareAssignmentMap) \
    F(WORD, wOffsetToExtendedPhysicalDriveOrderList) \
    F(DWORD, dwTotalStructureLength) \
    F(WORD, wMaximumPhysicalDevicesSupported) \
    F(WORD, wMaximumPhysicalDrivesPerLogicalUnit) \
    F(DWORD, dwFixedStructureLength) \
    F(BYTE, bLUCacheBits) \
    F(BYTE, bLUCacheState) \
    F(BYTE, bLUCacheNumberOfPrimaryUnits) \
    F(WORD, wLUCacheOtherUnitNumber) \
    F(BYTE, bLUCacheCachingAlgorithm) \
    F(BYTE, bLUCacheWritePolicy) \
    F(DWORD, dwCacheLineSizeBlocks) \
    F(BYTE, bLUMaxWriteCmds) \
    F(BYTE, bLUMaxReadCmds) \
    A(RESERVED, reserved3, 7) \
    A(BYTE, bLUCacheAlgorithmDetails, 12) \
    A(RESERVED, reserved5, 724)
// Counted end to end with RESERVED as one byte, the entries other than logicalDriveParamTable take
// 1008 bytes: 30 before it and 978 after, 724 of those in reserved5. The 1024 total therefore
// leaves 16 bytes for the table. The identify record gives the same figure, since its other fields
// take 496 of its 512. A field added here has to take its bytes out of reserved5 to keep the size
// at 1024. The status record fills the same way, with 1056 bytes of fields before its 480
// reserved.
QV_DEFINE_PAYLOAD(LOGICAL_DRIVE_CONFIG, 1024)

// How the controller presents the logical drive to the host.
#define QV_LAYOUT_IDENTIFY_LOGICAL_DRIVE(F, A, S, SA) \
    F(WORD, wBlockSize) \
    F(DWORD, dwBlocksOnVolume) \
    S(DRIVE_PARAM_TABLE, logicalDriveParamTable) \
    F(BYTE, bFaultToleranceMode) \
    F(RESERVED, reserved3) \
    F(BYTE, bBIOSDisableFlag) \
    F(RESERVED, reserved2) \
    F(DWORD, dwVolumeIdentifier) \
    A(CHAR, sVolumeLabel, 64) \
    F(QWORD, qwBigBlocksInLogicalDrive) \
    A(BYTE, bPage83Identifier, 16) \
    A(RESERVED, reserved1, 394)
QV_DEFINE_PAYLOAD(IDENTIFY_LOGICAL_DRIVE, 512)

// The state of one logical drive.
#define QV_LAYOUT_LOGICAL_DRIVE_STATUS(F, A, S, SA) \
    F(BYTE, bUnitStatus) \
    F(DWORD, dwDriveFailureMap) \
    A(WORD, wReadErrorCount, 32) \
    A(WORD, wWriteErrorCount, 32) \
    A(BYTE, bDriveErrorData, 256) \
    A(BYTE, bDRQTimeOutCount, 32) \
    F(DWORD, dwBlocksLeftToRecover) \
    F(BYTE, bDriveRebuilding) \
    A(WORD, wRemapCount, 32) \
    F(DWORD, dwReplacementDriveMap) \
    F(DWORD, dwActiveSpareMap) \
    F(BYTE, bSpareStatus) \
    A(BYTE, bSpareToReplaceMap, 32) \
    F(DWORD, dwReplacedMarkedOKMap) \
    F(BYTE, bMediaExchanged) \
    F(BYTE, bCacheFailure) \
    F(BYTE, bExpandFailure) \
    F(BYTE, bUnitFlags) \
    A(BYTE, pbBigDriveFailureMap, 16) \
    A(WORD, pwBigRemapCount, 128) \
    A(BYTE, pbBigReplacementDriveMap, 16) \
    A(BYTE, pbBigActiveSpareMap, 16) \
    A(BYTE, pbBigSpareToReplaceMap, 128) \
    A(BYTE, pbBigReplacedMarkedOKMap, 16) \
    F(BYTE, bBigDriveRebuilding) \
    F(QWORD, qwBigBlocksLeftToRecover) \
    F(WORD, wNeverAccessedLBAZonesMap) \
    F(WORD, wUnwrittenLBAZonesMap) \
    F(BYTE, bSourceResourceVolumeFlag) \
    F(BYTE, bReplicaState) \
    F(WORD, wExtendedDriveRebuilding) \
    F(WORD, wOffsetToExtendedDriveFailureMap) \
    F(WORD, wOffsetToExtendedReplacementDriveMap) \
    F(WORD, wOffsetToExtendedActiveSpareMap) \
    F(WORD, wOffsetToExtendedReplacedMarkedOKMap) \
    F(WORD, wOffsetToExtendedSpareToReplaceMap) \
    F(WORD, wOffsetToExtendedRemapCount) \
    F(WORD, wOffsetToDriveRebuildPercentage) \
    F(WORD, wMaximumPhysicalDevicesSupported) \
    F(DWORD, dwTotalStructureLength) \
    F(WORD, wOffsetToExtendedRedundantPathFailureMap) \
    F(BYTE, bEncryptionFlags) \
    F(BYTE, bRedundantCablingFlags) \
    A(BYTE, pbBigRedundantPathFailureMap, 16) \
    F(DWORD, dwFixedStructureLength) \
    F(WORD, wOffsetToExtendedDriveOfflineMap) \
    F(BYTE, bSecondaryUnitStatus) \
    F(BYTE, bAdditionalEncryptionFlags) \
    F(DWORD, dwLogicalDriveStateBitField) \
    A(RESERVED, reserved1, 480)
QV_DEFINE_PAYLOAD(LOGICAL_DRIVE_STATUS, 1536)
