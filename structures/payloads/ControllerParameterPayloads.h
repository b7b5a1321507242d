/*
 * Defines byte-exact layouts for three controller records: the 512-byte parameter block, a 5-byte
 * transfer descriptor and the 512-byte cache status reply. Each QV_LAYOUT_ macro lists its entries
 * in wire order through four callbacks: F for one value, A for an array with a count, and S and SA
 * for a nested payload or an array of them. The size given to QV_DEFINE_PAYLOAD equals the sum of
 * the entries only when they follow one another with no padding. For example, the transfer
 * descriptor's 1 + 2 + 2 bytes make 5, and WORDs such as wParityStripes sit at odd offsets.
 */
#pragma once

// Controller parameters, transfer descriptors and cache status.

#include "structures/PayloadLayout.h"

// The controller's settings.
#define QV_LAYOUT_CONTROLLER_PARAMETERS(F, A, S, SA) \
    F(BYTE, bLEDFlag) \
    F(BYTE, bCmdListVerification) \
    F(BYTE, bBackedOutWriteDrives) \
    F(WORD, wParityStripes) \
    F(BYTE, bControllerConfigurationFlags) \
    F(WORD, wQueueDepth) \
    F(WORD, wElevatorTrend) \
    F(BYTE, bElevatorState) \
    F(BYTE, bForceScanComplete) \
    F(BYTE, bForcedTransferMode) \
    F(BYTE, bForcedTransferWidth) \
    F(BYTE, bRebuildPriority) \
    F(BYTE, bExpandPriority) \
    F(BYTE, bHostSdbASICFix) \
    F(BYTE, bPDPIBurstDisabled) \
    A(CHAR, sSoftwareName, 64) \
    A(CHAR, sHardwareName, 32) \
    F(BYTE, bBridgeRevision) \
    F(BYTE, bSnapshotPriority) \
    F(DWORD, dwOSSpecific) \
    F(BYTE, bPOSTPromptTimeout) \
    F(BYTE, bAutomaticDriveSlamming) \
    F(BYTE, bDevicePathSelectionMethod) \
    F(BYTE, bNVRAMFlags) \
    F(BYTE, bCacheNVRAMFlags) \
    F(BYTE, bDriveConfigurationFlags) \
    A(RESERVED, reserved2, 2) \
    F(BYTE, bOverTemperatureWarning) \
    F(BYTE, bOverTemperatureShutdown) \
    F(BYTE, bOverTemperatureConditionCancelled) \
    F(BYTE, bMaxCoalesceCommands) \
    F(DWORD, dwMaxCoalesceDelay) \
    A(CHAR, sQUOLAPassword, 4) \
    A(CHAR, sAccessID, 16) \
    A(BYTE, sPrimaryBootLUN, 16) \
    A(BYTE, sSecondaryBootLUN, 16) \
    F(DWORD, dwTotalStructureLength) \
    F(WORD, wRAMDriveNumber) \
    F(WORD, wRAMDriveSizeInMiB) \
    F(DWORD, dwMoreConfigFlags) \
    F(DWORD, dwMoreNVRAMFlags) \
    F(WORD, wElevatorLatencySetting) \
    F(RESERVED, reserved0) \
    A(BYTE, bConnectorMode, 16) \
    A(RESERVED, reserved1, 289)
// Counting packed sizes gives these start offsets: sSoftwareName at 18, sHardwareName at 82,
// dwOSSpecific at 116, dwTotalStructureLength at 188, reserved0 at 206 and bConnectorMode at 207.
// reserved1 then runs from 223 to the end, and 223 + 289 = 512. Reordering entries shifts every
// later offset. A field that is added or widened must take its bytes from a reserved run so that
// the total stays at 512.
QV_DEFINE_PAYLOAD(CONTROLLER_PARAMETERS, 512)

// A transfer descriptor.
#define QV_LAYOUT_TRANSFER_DATA(F, A, S, SA) \
    F(BYTE, address_high_direction) \
    F(WORD, address_low) \
    F(WORD, transfer_count)
QV_DEFINE_PAYLOAD(TRANSFER_DATA, 5)

// The state of the controller's cache.
#define QV_LAYOUT_CACHE_CONFIG_STATUS(F, A, S, SA) \
    F(DWORD, dwCacheDisabledMap) \
    F(WORD, wReadCacheSize) \
    F(WORD, wWriteCacheSize) \
    F(BYTE, bDisableFlag) \
    F(WORD, wOffsetToExtendedCacheDisabledMap) \
    F(WORD, wOffsetToExtendedCacheFailureMap) \
    F(WORD, wOffsetToExtendedReadCacheDisabledMap) \
    F(BYTE, bCacheConfigurationFlags) \
    F(DWORD, dwTotalStructureLength) \
    F(WORD, wMaximumLogicalDevicesSupported) \
    F(WORD, wOffsetToExtendedWriteCacheDisabledMap) \
    F(DWORD, dwFixedStructureLength) \
    A(RESERVED, reserved3, 4) \
    F(DWORD, dwCacheFlags) \
    F(WORD, wCacheDisableCode) \
    F(WORD, wTotalMemorySize) \
    F(WORD, wBatteryCount) \
    F(WORD, wBatteryStatus) \
    F(WORD, wParityReadErrors) \
    F(WORD, wParityWriteErrors) \
    A(BYTE, bErrorLog, 160) \
    F(WORD, wFailedBatteries) \
    F(BYTE, bBoardPresent) \
    F(DWORD, dwCacheFailureMap) \
    F(BYTE, bMaxErrorLogEntries) \
    F(BYTE, bNVRAMLoadStatus) \
    F(BYTE, bMemorySizeShiftFactor) \
    F(WORD, wNonBatteryBackedMemorySize) \
    F(BYTE, bMemoryState) \
    F(BYTE, bCacheAutoRev) \
    F(WORD, wTotalAvailableMemorySize) \
    F(BYTE, bPercentReadCache) \
    F(BYTE, bPercentWriteCache) \
    F(BYTE, bDefaultPercentReadCache) \
    F(BYTE, bDefaultPercentWriteCache) \
    F(WORD, wInstalledBatteries) \
    F(BYTE, bCacheSupportFlags) \
    F(BYTE, reserved2) \
    A(BYTE, bDetailedBatteryStatus, 16) \
    A(BYTE, bDetailedLumtraHardwareStatus, 8) \
    A(RESERVED, reserved1, 256)
QV_DEFINE_PAYLOAD(CACHE_CONFIG_STATUS, 512)
