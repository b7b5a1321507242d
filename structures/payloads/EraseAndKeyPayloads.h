#pragma once

// Drive erase state and the feature keys the controller stores.

#include "structures/PayloadLayout.h"

// Where the per-drive erase-state arrays lie in the reply, how many entries they have and how long
// the reply is.
#define QV_LAYOUT_ERASE_STATE(F, A, S, SA) \
    F(DWORD, wOffsetToPhysicalDriveEraseState) \
    F(DWORD, wOffsetToLogicalDriveEraseState) \
    F(WORD, wMaximumPhysicalDevicesSupported) \
    F(WORD, wMaximumLogicalDevicesSupported) \
    F(DWORD, dwTotalStructureLength) \
    F(DWORD, dwFixedStructureLength) \
    F(BYTE, bSupportFlags) \
    F(BYTE, bOptionFlags) \
    A(RESERVED, reserved, 490)
QV_DEFINE_PAYLOAD(ERASE_STATE, 512)

// One feature key as the controller stores it.
#define QV_LAYOUT_KEY_RECORD(F, A, S, SA) \
    A(CHAR, sFeatureName, 8) \
    A(CHAR, sLicenseKey, 28) \
    A(BYTE, bKeyTLE, 36) \
    A(CHAR, sHardwareSerialNumber, 16) \
    A(CHAR, sHardwareSeries, 16) \
    F(DWORD, dwKeyEntryDate) \
    F(BYTE, bFirmwareStatus) \
    A(RESERVED, reserved, 19)
QV_DEFINE_PAYLOAD(KEY_RECORD, 128)

// One stored key followed by the controller's status word for it.
#define QV_LAYOUT_KEY_RECORD_WITH_STATUS(F, A, S, SA) \
    A(CHAR, sFeatureName, 8) \
    A(CHAR, sLicenseKey, 28) \
    A(BYTE, bKeyTLE, 36) \
    A(CHAR, sHardwareSerialNumber, 16) \
    A(CHAR, sHardwareSeries, 16) \
    F(DWORD, dwKeyEntryDate) \
    F(BYTE, bFirmwareStatus) \
    A(RESERVED, reserved, 19) \
    F(WORD, wKeyStatus)
QV_DEFINE_PAYLOAD(KEY_RECORD_WITH_STATUS, 130)

// The list of stored keys.
#define QV_LAYOUT_KEY_RECORDS(F, A, S, SA) \
    F(WORD, wListLength) \
    A(RESERVED, reserved, 2) \
    SA(KEY_RECORD_WITH_STATUS, record, 8)
QV_DEFINE_PAYLOAD(KEY_RECORDS, 1044)
