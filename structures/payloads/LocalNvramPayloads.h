/*
 * Lays out the controller's local NVRAM images, built from 12-byte error entries and 32-byte
 * licence-key slots. The first-generation image is 1024 bytes and ends with wChecksum at offset
 * 1022. The second-generation image keeps the same entries at the same offsets for its first 1024
 * bytes, so wChecksum1 also sits at 1022. It then adds 7166 reserved bytes and a second checksum,
 * wChecksum2, at 8190. DWORD arrays count elements, not bytes: each 32-entry configuration
 * signature takes 128 bytes.
 */
#pragma once

// Local NVRAM images, error log entries and licence-key slots.

#include "structures/PayloadLayout.h"

// One entry of the controller's error log.
#define QV_LAYOUT_LOCAL_NVRAM_ERROR(F, A, S, SA) \
    F(WORD, wTrapAddressHighOrPostResults) \
    F(WORD, wLockupReasonOrPostError) \
    F(DWORD, dwRISUpdatesOrPostErrorDetail) \
    F(WORD, wFirmwareVersion) \
    F(WORD, wTrapAddressLow)
// Two WORDs, a DWORD and two more WORDs make the 12 bytes of an entry, so the 16-entry ErrorLog
// spans offsets 138 to 329 in both images. A licence slot's 25 + 3 + 4 bytes make 32, so the 8
// slots occupy 588 to 843.
QV_DEFINE_PAYLOAD(LOCAL_NVRAM_ERROR, 12)

// One licence-key slot: the key text and the controller clock's date of its installation.
#define QV_LAYOUT_NVRAM_LICENSE_KEYS(F, A, S, SA) \
    A(CHAR, sKey, 25) \
    A(RESERVED, reserved, 3) \
    F(DWORD, dwRTCInstallDate)
QV_DEFINE_PAYLOAD(NVRAM_LICENSE_KEYS, 32)

// The local NVRAM image of the first generation.
#define QV_LAYOUT_VANDRI_LOCAL_NVRAM(F, A, S, SA) \
    F(RESERVED, bReserved2) \
    F(BYTE, bGPIOFlag) \
    F(DWORD, dwBoardID) \
    F(DWORD, dwGlobalConfigurationSignature) \
    A(DWORD, dwConfigurationSignature, 32) \
    SA(LOCAL_NVRAM_ERROR, ErrorLog, 16) \
    F(BYTE, bMemoryState) \
    F(BYTE, bBridgeRevision) \
    F(BYTE, bNVRAMFlags) \
    A(CHAR, sCurrentHostSerialNumber, 16) \
    F(WORD, wIncarnationNumber) \
    A(CHAR, sPreviousHostSerialNumber1, 16) \
    A(CHAR, sPreviousHostSerialNumber2, 16) \
    A(CHAR, sPreviousHostSerialNumber3, 16) \
    A(CHAR, sAccessID, 16) \
    F(BYTE, bLastLockup) \
    F(BYTE, bPCISlot) \
    A(DWORD, dwSASPhySettings, 8) \
    F(BYTE, bPhySettingsValid) \
    F(BYTE, bPhyEnable) \
    F(BYTE, bCLPFlags) \
    A(BYTE, bWWIDNumber, 8) \
    A(DWORD, dwConfigurationSignature2, 32) \
    SA(NVRAM_LICENSE_KEYS, LicenseKeys, 8) \
    A(RESERVED, reserved1, 178) \
    F(WORD, wChecksum)
QV_DEFINE_PAYLOAD(VANDRI_LOCAL_NVRAM, 1024)

// The local NVRAM image of the second generation.
#define QV_LAYOUT_FELLOK_LOCAL_NVRAM(F, A, S, SA) \
    F(RESERVED, bReserved2) \
    F(BYTE, bGPIOFlag) \
    F(DWORD, dwBoardID) \
    F(DWORD, dwGlobalConfigurationSignature) \
    A(DWORD, dwConfigurationSignature1, 32) \
    SA(LOCAL_NVRAM_ERROR, ErrorLog, 16) \
    F(BYTE, bMemoryState) \
    F(BYTE, bBridgeRevision) \
    F(BYTE, bNVRAMFlags) \
    A(CHAR, sCurrentHostSerialNumber, 16) \
    F(WORD, wIncarnationNumber) \
    A(CHAR, sPreviousHostSerialNumber1, 16) \
    A(CHAR, sPreviousHostSerialNumber2, 16) \
    A(CHAR, sPreviousHostSerialNumber3, 16) \
    A(CHAR, sAccessID, 16) \
    F(BYTE, bLastLockup) \
    F(BYTE, bPCISlot) \
    A(DWORD, dwSASPhySettings, 8) \
    F(BYTE, bPhySettingsValid) \
    F(BYTE, bPhyEnable) \
    F(BYTE, bCLPFlags) \
    A(BYTE, bWWIDNumber, 8) \
    A(DWORD, dwConfigurationSignature2, 32) \
    SA(NVRAM_LICENSE_KEYS, LicenseKeys, 8) \
    A(RESERVED, reserved2, 178) \
    F(WORD, wChecksum1) \
    A(RESERVED, reserved1, 7166) \
    F(WORD, wChecksum2)
QV_DEFINE_PAYLOAD(FELLOK_LOCAL_NVRAM, 8192)
