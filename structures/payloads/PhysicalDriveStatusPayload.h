/*
 * Lays out the 2560-byte reply that describes one physical device behind the controller, as a
 * single list macro passed with its size to QV_DEFINE_PAYLOAD. Fixed size and flag fields come
 * first, followed by per-PHY arrays of 256 entries each. After those come the multipath port names
 * and boxes, temperatures, switch and endurance data, encryption and sanitize fields, and
 * connector data. bControllerPHYMap is 32 bytes, which is 256 bits, as many as the per-PHY arrays
 * have entries.
 */
#pragma once

// The identify-physical-drive reply.

#include "structures/PayloadLayout.h"

// Identity, size, location, connection, multipath, temperature, carrier, encryption and sanitize
// information of one physical device behind the controller.
#define QV_LAYOUT_PHYSICAL_DRIVE_STATUS(F, A, S, SA) \
    F(BYTE, bSCSIBus) \
    F(BYTE, bSCSIID) \
    F(WORD, wLogicalBlockSize) \
    F(DWORD, dwTotalBlocks) \
    F(DWORD, dwReservedBlocks) \
    A(CHAR, sDriveModel, 40) \
    A(CHAR, sDriveSerialNumber, 40) \
    A(CHAR, sDriveFirmwareRevision, 8) \
    F(BYTE, bSCSIInquiryBits) \
    F(BYTE, bTorvexDriveStamped) \
    F(BYTE, bLastFailureReason) \
    F(BYTE, bDeviceFlags) \
    F(BYTE, bMoreDeviceFlags) \
    F(BYTE, bSCSILun) \
    F(BYTE, bYetMoreDeviceFlags) \
    F(BYTE, bEvenMoreDeviceFlags) \
    F(DWORD, dwSpiSpeedRules) \
    A(CHAR, sPhysicalPort, 2) \
    F(BYTE, bPhysicalBox) \
    F(BYTE, bPhysicalBay) \
    F(DWORD, dwRPM) \
    F(BYTE, bDeviceType) \
    F(BYTE, bSATAVersion) \
    F(QWORD, qwBIGTotalBlockCount) \
    F(QWORD, qwRISStartingLBA) \
    F(DWORD, dwRISSize) \
    A(BYTE, bWWID, 20) \
    A(BYTE, bControllerPHYMap, 32) \
    F(WORD, wPHYCount) \
    A(BYTE, bPHYConnectedDeviceType, 256) \
    A(BYTE, bPHYToDriveBayNumber, 256) \
    A(WORD, wPHYToAttachedDeviceIndex, 256) \
    F(BYTE, bBoxIndex) \
    F(BYTE, bNDXSupport) \
    F(WORD, wExtraDeviceFlags) \
    A(BYTE, bNegotiatedLinkRate, 256) \
    A(BYTE, bPhyToPhyMap, 256) \
    F(BYTE, bRedundantPathPresentMap) \
    F(BYTE, bRedundantPathFailureMap) \
    F(BYTE, bActivePathNumber) \
    A(CHAR, sMultiPathPort1, 2) \
    A(CHAR, sMultiPathPort2, 2) \
    A(CHAR, sMultiPathPort3, 2) \
    A(CHAR, sMultiPathPort4, 2) \
    A(CHAR, sMultiPathPort5, 2) \
    A(CHAR, sMultiPathPort6, 2) \
    A(CHAR, sMultiPathPort7, 2) \
    A(CHAR, sMultiPathPort8, 2) \
    F(BYTE, bMultiPathBox1) \
    F(BYTE, bMultiPathBox2) \
    F(BYTE, bMultiPathBox3) \
    F(BYTE, bMultiPathBox4) \
    F(BYTE, bMultiPathBox5) \
    F(BYTE, bMultiPathBox6) \
    F(BYTE, bMultiPathBox7) \
    F(BYTE, bMultiPathBox8) \
    F(BYTE, bMultiLUNDeviceLUNCount) \
    A(CHAR, sMinimumGoodFirmwareRevision, 8) \
    A(BYTE, bVendorUniqueInquiryBytes, 20) \
    F(BYTE, bCurrentTemperature) \
    F(BYTE, bTemperatureThreshold) \
    F(BYTE, bMaximumTemperature) \
    F(BYTE, bLogicalBlocksPerPhysicalBlock) \
    F(WORD, wCurrentQDepthLimit) \
    A(BYTE, pbSwitchName, 10) \
    F(WORD, wSwitchPort) \
    A(BYTE, pbAlternatePathsSwitchName, 40) \
    A(BYTE, pbAlternatePathsSwitchPort, 8) \
    F(WORD, wPowerOnHours) \
    F(WORD, wPercentEnduranceUsed) \
    F(BYTE, bDriveAuthentication) \
    F(BYTE, bDrazelAuthentication) \
    F(BYTE, bDrazelApplicationVersion) \
    F(BYTE, bDrazelBootloaderVersion) \
    F(BYTE, bSanitizeEraseSupport) \
    F(BYTE, bEncryptionFlags) \
    A(CHAR, sEncryptionKeyName, 64) \
    F(DWORD, dwMiscDriveFlags) \
    F(WORD, wDEKIndex) \
    F(WORD, wDriveEncryptionFlags) \
    F(WORD, wMaxOverwriteTime) \
    F(WORD, wMaxBlockEraseTime) \
    F(WORD, wMaxCryptoEraseTime) \
    F(BYTE, bConnectorMode) \
    A(BYTE, bConnectorInfo, 4) \
    A(BYTE, bLongConnectorName, 64) \
    A(BYTE, bDeviceUniqueID, 16) \
    A(BYTE, bMaxLinkRate, 256) \
    A(RESERVED, reserved1, 273)
// Counted end to end with RESERVED as one byte, the fields take 2287 bytes and reserved1 takes the
// other 273. The largest single entry is wPHYToAttachedDeviceIndex at 256 WORDs, or 512 bytes. The
// five 256-entry byte arrays add 1280 more. A field added before reserved1 has to take its bytes
// from it to keep the reply at 2560, and a field inserted earlier moves every later offset.
QV_DEFINE_PAYLOAD(PHYSICAL_DRIVE_STATUS, 2560)
