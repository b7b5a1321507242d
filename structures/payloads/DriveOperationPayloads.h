#pragma once

// Board power, power mode, maintenance and drive operations.

#include "structures/PayloadLayout.h"

// The controller board's total power draw.
#define QV_LAYOUT_TOTAL_BOARD_POWER(F, A, S, SA) \
    F(DWORD, dwTotalBoardPower)
QV_DEFINE_PAYLOAD(TOTAL_BOARD_POWER, 4)

// The controller's operational and configured power modes and its power-mode warnings.
#define QV_LAYOUT_GET_POWER_MODE(F, A, S, SA) \
    F(DWORD, dwPowerModeOperational) \
    F(DWORD, dwPowerModeConfigured) \
    F(DWORD, dwWarningMap)
QV_DEFINE_PAYLOAD(GET_POWER_MODE, 12)

// A power-mode request.
#define QV_LAYOUT_SET_POWER_MODE(F, A, S, SA) \
    F(DWORD, dwPowerMode)
QV_DEFINE_PAYLOAD(SET_POWER_MODE, 4)

// The identify-LED operation of the controller.
#define QV_LAYOUT_MAINTENANCE_OPERATION(F, A, S, SA) \
    F(DWORD, dwDuration) \
    F(DWORD, dwElapsed) \
    A(BYTE, pbMaintenanceFlags, 256) \
    F(WORD, wOffsetToExtendedMaintenanceFlags) \
    F(WORD, wMaximumPhysicalDevicesSupported) \
    F(DWORD, dwTotalStructureLength) \
    F(DWORD, dwFixedStructureLength) \
    A(RESERVED, reserved, 236)
QV_DEFINE_PAYLOAD(MAINTENANCE_OPERATION, 512)

// A request to fail one physical drive.
#define QV_LAYOUT_FAIL_PHYSICAL_DRIVE_OPERATION(F, A, S, SA) \
    F(WORD, wPhysicalDrive) \
    A(RESERVED, reserved, 510)
QV_DEFINE_PAYLOAD(FAIL_PHYSICAL_DRIVE_OPERATION, 512)

// A request to reset the device at one SCSI bus and target.
#define QV_LAYOUT_RESET_SCSI_DEVICE_OPERATION(F, A, S, SA) \
    F(BYTE, bSCSIBus) \
    F(BYTE, bSCSIID) \
    A(RESERVED, reserved, 510)
QV_DEFINE_PAYLOAD(RESET_SCSI_DEVICE_OPERATION, 512)
