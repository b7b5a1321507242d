#pragma once

// Subsystem parameters with port, cable and connector records.

#include "structures/PayloadLayout.h"

// One controller port: the controller PHYs it spans and its two-character name.
#define QV_LAYOUT_PHYSICAL_PORT_INFO(F, A, S, SA) \
    F(QWORD, qwControllerPhyMap) \
    A(CHAR, sPhysicalPort, 2) \
    A(RESERVED, reserved, 2)
QV_DEFINE_PAYLOAD(PHYSICAL_PORT_INFO, 12)

// More about one controller port: its SAS address, connection number and port mode.
#define QV_LAYOUT_ADDITIONAL_PHYSICAL_PORT_INFO(F, A, S, SA) \
    A(BYTE, bSASAddress, 8) \
    F(BYTE, bConnectionNumber) \
    F(BYTE, bConnectionMode) \
    F(BYTE, bConnModeSupport) \
    A(RESERVED, reserved, 21)
QV_DEFINE_PAYLOAD(ADDITIONAL_PHYSICAL_PORT_INFO, 32)

// The managed cable attached to one port: state, vendor part number, revision, serial number and
// length.
#define QV_LAYOUT_MANAGED_CABLE_INFO(F, A, S, SA) \
    F(DWORD, dwCableState) \
    A(BYTE, bVendorPartNumber, 16) \
    A(BYTE, bVendorRevision, 2) \
    A(BYTE, bVendorSerialNumber, 16) \
    F(WORD, wCableLength)
QV_DEFINE_PAYLOAD(MANAGED_CABLE_INFO, 40)

// The long name of one controller connector.
#define QV_LAYOUT_LONG_CONNECTOR_NAME(F, A, S, SA) \
    A(BYTE, bConnectorName, 8)
QV_DEFINE_PAYLOAD(LONG_CONNECTOR_NAME, 8)

// The controller's subsystem information.
#define QV_LAYOUT_SUBSYSTEM_PARAMETERS(F, A, S, SA) \
    F(BYTE, bControllerSlotNumber) \
    A(RESERVED, reserved4, 3) \
    A(CHAR, sChassisSerialNumber, 32) \
    A(BYTE, bPortName, 8) \
    A(CHAR, sControllerSerialNumber, 32) \
    A(CHAR, sCacheSerialNumber, 32) \
    A(BYTE, bLinkedPortName, 8) \
    A(CHAR, sLinkedControllerSerialNumber, 32) \
    A(CHAR, sLinkedCacheSerialNumber, 32) \
    A(CHAR, sSystemBoardSerialNumber, 32) \
    A(CHAR, sPowerBackplaneSerialNumber, 32) \
    A(CHAR, sSCSIDriveBackplaneSerialNumber, 32) \
    A(CHAR, sFanModuleSerialNumber, 32) \
    A(CHAR, sPowerSupply0SerialNumber, 32) \
    A(CHAR, sPowerSupply1SerialNumber, 32) \
    A(CHAR, sPowerBayFanModuleSerialNumber, 32) \
    A(CHAR, sFibreDaughterBoardSerialNumber, 16) \
    A(CHAR, bNodeName, 8) \
    A(CHAR, sDriveBackplane1SerialNumber, 32) \
    A(CHAR, sFanModule1SerialNumber, 32) \
    F(BYTE, bInternalPortCount) \
    F(BYTE, bExternalPortCount) \
    A(RESERVED, reserved3, 2) \
    SA(PHYSICAL_PORT_INFO, internalPortInfo, 8) \
    SA(PHYSICAL_PORT_INFO, externalPortInfo, 8) \
    A(CHAR, sProductID, 16) \
    F(DWORD, dwTotalStructureLength) \
    SA(ADDITIONAL_PHYSICAL_PORT_INFO, additionalInternalPortInfo, 8) \
    SA(ADDITIONAL_PHYSICAL_PORT_INFO, additionalExternalPortInfo, 8) \
    F(BYTE, bControllerTemperature) \
    F(BYTE, bCacheModuleTemperature) \
    F(BYTE, bSupercapTemperature) \
    A(RESERVED, reserved2, 1) \
    A(BYTE, sHBAFirmwareRev, 16) \
    A(BYTE, sHBAModeOptionROMRev, 16) \
    F(WORD, wCacheModuleDataWidth) \
    F(WORD, wCacheModuleXferRate) \
    SA(MANAGED_CABLE_INFO, managedCableInfo, 8) \
    F(DWORD, dwCurrentControllerPowermW) \
    SA(LONG_CONNECTOR_NAME, longConnectorNameInternal, 8) \
    SA(LONG_CONNECTOR_NAME, longConnectorNameExternal, 8) \
    A(BYTE, bReserved1, 336)
QV_DEFINE_PAYLOAD(SUBSYSTEM_PARAMETERS, 2048)
