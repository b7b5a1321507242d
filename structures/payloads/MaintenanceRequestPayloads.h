#pragma once

// Controller maintenance requests.

#include "structures/PayloadLayout.h"

// A fault-injection request.
#define QV_LAYOUT_INJECT_FAULT(F, A, S, SA) \
    F(DWORD, dwTimeToFirstFault) \
    F(DWORD, dwTimeBetweenFaults) \
    F(DWORD, dwFailureTypes) \
    F(DWORD, dwErrorTypes) \
    F(DWORD, dwBusMap) \
    A(BYTE, pbDriveMap, 16) \
    A(RESERVED, reserved, 2) \
    F(BYTE, bCAMStatus) \
    F(BYTE, bSCSIStatus) \
    F(BYTE, bSenseKey) \
    F(BYTE, bSenseCode) \
    F(BYTE, bSenseCodeQualifier) \
    F(BYTE, bSenseByte0) \
    F(DWORD, dwSenseDataInfo) \
    A(RESERVED, reserved1, 464)
QV_DEFINE_PAYLOAD(INJECT_FAULT, 512)

// A request to mark one block of a drive as bad by inverting bytes of it.
#define QV_LAYOUT_MARK_BAD_SECTOR(F, A, S, SA) \
    F(BYTE, bDriveNumber) \
    F(BYTE, bBytesToInvert) \
    F(WORD, wStartingByteToInvert) \
    F(DWORD, dwTargetBlock)
QV_DEFINE_PAYLOAD(MARK_BAD_SECTOR, 8)

// A message buffer of 256 bytes, typed as bytes rather than characters.
#define QV_LAYOUT_MESSAGE(F, A, S, SA) \
    A(BYTE, pMessage, 256)
QV_DEFINE_PAYLOAD(MESSAGE, 256)

// The redundant-controller parameter block.
#define QV_LAYOUT_REDUNDANT_CONTROLLER_PARAMETERS(F, A, S, SA) \
    F(BYTE, bSupportedControllerModes) \
    F(BYTE, bCurrentControllerMode) \
    F(BYTE, bControllerStatus) \
    F(BYTE, bRedundantFailureReason) \
    F(DWORD, dwRedundantWarningCodes) \
    F(BYTE, bSlotControlFlags) \
    F(BYTE, bLinkedIRQ) \
    F(WORD, wLinked16bitIOAddress) \
    F(DWORD, dwLinkedMemoryAddress) \
    A(CHAR, sCurrentControllerIdentifier, 32) \
    A(CHAR, sLinkedControllerIdentifier, 32) \
    A(CHAR, sCommonControllerIdentifier, 32) \
    F(BYTE, bCurrentControllerType) \
    F(BYTE, bLinkedControllerType) \
    F(WORD, wMoreSlotControlFlags) \
    F(DWORD, dwLinked32bitIOAddress) \
    A(BYTE, pbPhysicalSlots, 2) \
    A(BYTE, pbControllerOrder, 2) \
    F(DWORD, dwCurrentLunOwnership) \
    F(DWORD, dwPreferedLunOwnership) \
    F(BYTE, bMinimumPercentProxiedRequests) \
    F(BYTE, bMinimumRequestsForImplicitPathChange) \
    F(BYTE, bMinimumPathOwnershipTimeAfterBoot) \
    F(BYTE, bMinimumPathOwnershipTimeAfterPathChange) \
    F(WORD, wOffsetToExtendedCurrentLunOwnership) \
    F(WORD, wOffsetToExtendedPreferedLunOwnership) \
    F(DWORD, dwTotalStructureLength) \
    F(WORD, wMaximumLogicalDevicesSupported) \
    F(DWORD, dwFixedStructureLength) \
    A(RESERVED, reserved1, 362)
QV_DEFINE_PAYLOAD(REDUNDANT_CONTROLLER_PARAMETERS, 512)

// Sets the delay of the monitor-and-performance task: one word.
#define QV_LAYOUT_MNP_DELAY(F, A, S, SA) \
    F(WORD, wDelay) \
    A(RESERVED, reserved, 510)
QV_DEFINE_PAYLOAD(MNP_DELAY, 512)

// One word that flushes or disables the controller cache.
#define QV_LAYOUT_FLUSH_DISABLE_CACHE(F, A, S, SA) \
    F(WORD, wDisableFlag) \
    A(RESERVED, reserved, 510)
QV_DEFINE_PAYLOAD(FLUSH_DISABLE_CACHE, 512)

// Gives the logical drive with the identifier in dwLogicalDriveIdentifier a 64-byte label.
#define QV_LAYOUT_LABEL_LOGICAL_DRIVE(F, A, S, SA) \
    F(DWORD, dwLogicalDriveIdentifier) \
    A(BYTE, pbLogicalDriveLabel, 64) \
    A(RESERVED, reserved, 444)
QV_DEFINE_PAYLOAD(LABEL_LOGICAL_DRIVE, 512)

// A new order of logical drives.
#define QV_LAYOUT_REORDER_LOGICAL_DRIVES(F, A, S, SA) \
    A(BYTE, pbUnitNumber, 32) \
    F(WORD, wOffsetToExtendedUnitNumber) \
    F(WORD, wMaximumLogicalDevicesSupported) \
    F(DWORD, dwTotalStructureLength) \
    F(DWORD, dwFixedStructureLength) \
    A(RESERVED, reserved, 468)
QV_DEFINE_PAYLOAD(REORDER_LOGICAL_DRIVES, 512)
