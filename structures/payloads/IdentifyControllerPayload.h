/*
 * Lays out the 512-byte identify-controller reply as one flat run of packed entries with no nested
 * payloads. Drive information appears in several forms: 32-bit maps such as dwDrivePresentMap,
 * 16-byte arrays such as pbBigDrivePresentMap, and WORD entries named wOffsetToExtended… that hold
 * offsets rather than maps. The reply also carries its own dwTotalStructureLength and
 * dwFixedStructureLength entries. The declared size of 512 is reached only when every entry
 * follows the previous one with no padding.
 */
#pragma once

// The identify-controller reply.

#include "structures/PayloadLayout.h"

// What the controller reports about itself: configuration, drive maps, limits, firmware and flags.
#define QV_LAYOUT_IDENTIFY_CONTROLLER(F, A, S, SA) \
    F(BYTE, bConfiguredLogicalDrives) \
    F(DWORD, dwConfigurationSignature) \
    A(CHAR, sRAMFirmwareRev, 4) \
    A(CHAR, sROMFirmwareRev, 4) \
    F(BYTE, bHardwareRevision) \
    A(CHAR, sBootBlockRevision, 4) \
    F(DWORD, dwDrivePresentMap) \
    F(DWORD, dwExternalDriveMap) \
    F(DWORD, dwBoardID) \
    F(BYTE, bSwappedCableFlags) \
    F(DWORD, dwNonDiskMap) \
    F(BYTE, bBadHostRAMAddr) \
    F(BYTE, bCPURev) \
    F(BYTE, bPDPIRev) \
    F(BYTE, bEPICRev) \
    F(BYTE, bWCXCRev) \
    F(CHAR, cMarketingRevision) \
    F(BYTE, bControllerFlags) \
    F(BYTE, bHostFlags) \
    F(BYTE, bExpandDisableCode) \
    F(BYTE, bProtocolChipCount) \
    F(DWORD, dwMaximumBlocks) \
    F(DWORD, dwControllerClock) \
    F(BYTE, bDrivesPerBus) \
    A(BYTE, pbBigDrivePresentMap, 16) \
    A(BYTE, pbBigExternalDriveMap, 16) \
    A(BYTE, pbBigNonDiskMap, 16) \
    F(WORD, wTaskFlags) \
    F(BYTE, bBussesForICL) \
    F(BYTE, bSupportedRedundantControllerModes) \
    F(BYTE, bCurrentRedundantControllerMode) \
    F(BYTE, bRedundantControllerStatus) \
    F(BYTE, bRedundantFailureReason) \
    F(BYTE, bUnsupportedNILEBusses) \
    F(BYTE, bHostI2CAutorev) \
    F(BYTE, bCPLDRevision) \
    F(BYTE, bFibreChipCount) \
    F(BYTE, bDaughterboardType) \
    F(BYTE, bMoreSwappedCableFlags) \
    F(BYTE, bLicenseKeyStatus) \
    F(BYTE, bAccessModuleStatus) \
    F(BYTE, bQDGSupport) \
    A(BYTE, pbFeaturesSupported, 11) \
    A(CHAR, sROMInactiveRev, 4) \
    F(BYTE, bActiveROMStatus) \
    F(BYTE, bPPCtoPCIBridgeStatus) \
    F(DWORD, dwRedundantServerInfo) \
    F(BYTE, bPercentWriteCache) \
    F(WORD, wDaughterboardSizeInMB) \
    F(BYTE, bCacheBatteryCount) \
    F(WORD, wTotalAvailableMemorySize) \
    F(BYTE, bMoreControllerFlags) \
    F(BYTE, bXBoardHostI2CAutorev) \
    F(BYTE, bBatteryPICRev) \
    A(CHAR, sDDFFVersion, 4) \
    F(WORD, wMaximumLogicalDevicesSupported) \
    F(WORD, wExtendedLogicalUnitCount) \
    F(WORD, wMaximumPhysicalDevicesSupported) \
    F(WORD, wMaximumPhysicalDrivesPerLogicalUnit) \
    F(BYTE, bEnclosureCount) \
    F(BYTE, bExpanderCount) \
    F(WORD, wOffsetToExtendedDrivePresentMap) \
    F(WORD, wOffsetToExtendedExternalDriveMap) \
    F(WORD, wOffsetToExtendedNonDiskMap) \
    A(BYTE, bInternalPortStatus, 8) \
    A(BYTE, bExternalPortStatus, 8) \
    F(DWORD, dwYetMoreControllerFlags) \
    F(BYTE, bLastLockup) \
    F(BYTE, bPCISlot) \
    F(WORD, wFirmwareBuildNumber) \
    F(DWORD, dwMaximumSafeFullStripeSizeMB) \
    F(DWORD, dwTotalStructureLength) \
    A(CHAR, sVendorID, 8) \
    A(CHAR, sProductID, 16) \
    F(DWORD, dwExtendedLastLockup) \
    F(WORD, wMaximumRAID01StripeSize) \
    F(WORD, wMaximumRAID45StripeSize) \
    F(WORD, wMaximumRAID6StripeSize) \
    F(WORD, wYetMoreSwappedCableFlags) \
    F(BYTE, bMaximumDevicePaths) \
    F(BYTE, bPowerUpNVRAMFlags) \
    F(WORD, wOffsetToZonedInDriveMap) \
    F(DWORD, dwFixedStructureLength) \
    A(CHAR, sFirmwareCompileTimeStamp, 24) \
    F(DWORD, dwEvenMoreControllerFlags) \
    F(WORD, wHostInitializationCode) \
    F(WORD, wQuolaImageSize) \
    A(CHAR, sOptionRomFWRev, 4) \
    F(WORD, wOptionRomFWBuild) \
    F(DWORD, dwEncryptionStatus) \
    F(DWORD, dwExtraControllerFlags) \
    F(BYTE, bPCIEGeneration) \
    F(BYTE, bPCIEWidth) \
    F(BYTE, bCurrentControllerMode) \
    A(CHAR, sPartNumber, 32) \
    A(RESERVED, reserved1, 187)
// Summing packed sizes gives these offsets: dwConfigurationSignature at 1, dwDrivePresentMap at
// 18, pbBigDrivePresentMap at 54, wOffsetToExtendedDrivePresentMap at 162, dwTotalStructureLength
// at 196, dwFixedStructureLength at 240 and sPartNumber at 293. Since 293 + 32 = 325, reserved1
// fills the remaining 187 bytes to 512. Any new entry has to shrink reserved1 by its own size.
QV_DEFINE_PAYLOAD(IDENTIFY_CONTROLLER, 512)
