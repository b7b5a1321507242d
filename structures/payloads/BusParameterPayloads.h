/*
 * Declares two box-level payload tables, SENSE_BUS_PARAMETERS and EXTERNAL_BOX_PARAMETERS, and
 * turns each into a packed struct with a compile-time size check. Both tables nest
 * _BOX_INQUIRY_DATA through S, and SENSE_BUS_PARAMETERS also nests _ALARM_STRUCTURE and
 * _KORTH_BACKPLANE_INFO, so BoxPayloads.h must be included first. Because the structs are packed,
 * members sit at running byte offsets with no alignment padding. In SENSE_BUS_PARAMETERS, for
 * example, dwTotalStructureLength lies at offset 412. In EXTERNAL_BOX_PARAMETERS, the inquiry data
 * starts at offset 44 (24 status bytes, three trip-point bytes, one reserved byte and 16 bytes of
 * sensor words) and ends at 80, and 432 reserved bytes fill the rest up to 512.
 */
#pragma once

// Bus and external box parameters.

#include "structures/PayloadLayout.h"
#include "structures/payloads/BoxPayloads.h"

// The parameters of one box.
#define QV_LAYOUT_SENSE_BUS_PARAMETERS(F, A, S, SA) \
    S(BOX_INQUIRY_DATA, boxInquiryData) \
    F(BYTE, bInquiryValid) \
    F(DWORD, dwInstalledDriveMap) \
    A(WORD, wHotPlugCount, 32) \
    F(BYTE, bPhysicalBox) \
    F(RESERVED, reserved3) \
    S(ALARM_STRUCTURE, alarmData) \
    F(WORD, wConnectionFlags) \
    F(BYTE, bSCSIDeviceRevision) \
    F(BYTE, bFanStatus) \
    A(BYTE, bMoreInquiryData, 64) \
    F(DWORD, dwSCSIDeviceType) \
    F(DWORD, dwBusMap) \
    F(DWORD, dwInterruptCount) \
    F(DWORD, dwUltraBusFaults) \
    F(BYTE, bSCSIInitiatorID) \
    F(BYTE, bSCSITargetID) \
    A(CHAR, sPhysicalPort, 2) \
    A(BYTE, pbBigInstalledDriveMap, 16) \
    A(BYTE, pbBigBusMap, 16) \
    A(BYTE, pbBigBoxMap, 16) \
    F(BYTE, bInstalledBoxMap) \
    F(BYTE, bMoreConnectionFlags) \
    F(BYTE, bBayCount) \
    F(BYTE, bExpanderCount) \
    A(CHAR, sChassisSerialNumber, 40) \
    F(DWORD, dwFastBusFaults) \
    F(DWORD, dwUltra2BusFaults) \
    F(DWORD, dwUltra3BusFaults) \
    F(DWORD, dwUltra320BusFaults) \
    F(BYTE, bSEPCount) \
    A(BYTE, bSEPDeviceTypes, 16) \
    A(WORD, wSEPDeviceNumbers, 16) \
    A(WORD, wExpanderDeviceNumbers, 16) \
    F(WORD, wOffsetToExtendedInstalledDriveMap) \
    F(WORD, wOffsetToExtendedBusMap) \
    F(WORD, wOffsetToExtendedBoxMap) \
    F(RESERVED, reserved2) \
    F(DWORD, dwTotalStructureLength) \
    F(WORD, wOffsetToElementTypeModules) \
    F(WORD, wMaximumPhysicalDevicesSupported) \
    F(BYTE, bIOModulePresentMap) \
    F(BYTE, bActiveIOModuleNumber) \
    F(BYTE, bIOModuleFailureMap) \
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
    A(BYTE, pbZonedInEnclosureBayMap, 32) \
    F(DWORD, dwFixedStructureLength) \
    A(WORD, wBigHotPlugCount, 256) \
    A(BYTE, pbSwitchName, 10) \
    F(WORD, wSwitchPort) \
    A(BYTE, pbAlternatePathsSwitchName, 40) \
    A(BYTE, pbAlternatePathsSwitchPort, 8) \
    F(DWORD, dwIOModuleErrorMap) \
    A(QWORD, pbExpanderErrorInfo, 16) \
    S(KORTH_BACKPLANE_INFO, korthBackplaneInfo) \
    A(BYTE, bLongConnectorName, 64) \
    A(RESERVED, reserved1, 262)
// The members add up to 1536 bytes: the last named member, bLongConnectorName, ends at offset
// 1274, and reserved1 fills the remaining 262 bytes. Adding or resizing any member therefore fails
// the static_assert unless reserved1 shrinks or grows by the same number of bytes.
QV_DEFINE_PAYLOAD(SENSE_BUS_PARAMETERS, 1536)

// The environmental state of an external box, followed by the box's inquiry data.
#define QV_LAYOUT_EXTERNAL_BOX_PARAMETERS(F, A, S, SA) \
    A(BYTE, bFanStatus, 8) \
    A(BYTE, bPowerSupplyStatus, 8) \
    A(BYTE, bVoltageRegulatorModuleStatus, 8) \
    F(BYTE, bTemperatureTripPoint) \
    F(BYTE, bTemperatureAlarmPoint) \
    F(BYTE, bTemperatureHysteresis) \
    F(RESERVED, reserved2) \
    A(WORD, wTemperatureSensorStatus, 8) \
    S(BOX_INQUIRY_DATA, boxInquiryData) \
    A(RESERVED, reserved1, 432)
QV_DEFINE_PAYLOAD(EXTERNAL_BOX_PARAMETERS, 512)
