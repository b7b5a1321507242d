#pragma once

// Box inquiry, alarm and backplane records.

#include "structures/PayloadLayout.h"

// The first 36 bytes of a box's SCSI standard inquiry data, in the layout of that standard.
#define QV_LAYOUT_BOX_INQUIRY_DATA(F, A, S, SA) \
    F(BYTE, bPeripheralType) \
    F(BYTE, bRMB) \
    F(BYTE, bVersions) \
    F(BYTE, bMisc) \
    F(BYTE, bAdditionalLength) \
    A(RESERVED, reserved, 2) \
    F(BYTE, bSupportBits) \
    A(CHAR, sVendorID, 8) \
    A(CHAR, sProductID, 16) \
    A(CHAR, sProductRevision, 4)
QV_DEFINE_PAYLOAD(BOX_INQUIRY_DATA, 36)

// The alarm state of a box: alarm and temperature status bits, which of them are valid, and alarm
// counters.
#define QV_LAYOUT_ALARM_STRUCTURE(F, A, S, SA) \
    F(BYTE, bAlarmStatus) \
    F(BYTE, bTempStatus) \
    F(BYTE, bValidAlarmBits) \
    F(WORD, wAlarmCount) \
    A(WORD, wSpecificAlarmCounts, 8)
QV_DEFINE_PAYLOAD(ALARM_STRUCTURE, 21)

// The state of a drive backplane's microcontroller (PIC).
#define QV_LAYOUT_KORTH_BACKPLANE_INFO(F, A, S, SA) \
    F(BYTE, bApplicationFWVersion) \
    F(BYTE, bBootloaderFWVersion) \
    F(BYTE, bType) \
    F(BYTE, bPICInBootloader) \
    A(CHAR, sProductString, 16)
QV_DEFINE_PAYLOAD(KORTH_BACKPLANE_INFO, 20)
