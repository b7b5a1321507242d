#pragma once

// Deferred drive update scripts and drive-carrier flash buffers.

#include "structures/PayloadLayout.h"

// Signature, sizes, offsets and checksums of the script's parts.
#define QV_LAYOUT_DDFF_HEADER(F, A, S, SA) \
    F(DWORD, dwSignature) \
    F(DWORD, dwHeaderSize) \
    F(DWORD, dwCRC) \
    F(DWORD, dwStatusOffset) \
    F(DWORD, dwStatusSize) \
    F(DWORD, dwStatusCRC) \
    F(DWORD, dwRequestOffset) \
    F(DWORD, dwRequestSize) \
    F(DWORD, dwRequestCRC) \
    F(DWORD, dwDataOffset) \
    F(DWORD, dwDataSize) \
    F(DWORD, dwDataCRC)
QV_DEFINE_PAYLOAD(DDFF_HEADER, 48)

// The status part of the script.
#define QV_LAYOUT_DDFF_STATUS(F, A, S, SA) \
    F(DWORD, dwFixedSize) \
    F(DWORD, dwGlobalStatus) \
    F(DWORD, dwStatus) \
    F(DWORD, dwRequestDate) \
    F(DWORD, dwRequestTime) \
    F(DWORD, dwUpdateDate) \
    F(DWORD, dwUpdateTime) \
    A(CHAR, sOldRomVersion, 4) \
    F(DWORD, dwInstructionOffset) \
    F(BYTE, bScsiTargetId) \
    F(BYTE, bScsiBus) \
    F(BYTE, bScsiLun) \
    F(RESERVED, reserved) \
    F(BYTE, bCamStatus) \
    F(BYTE, bSenseKey) \
    F(BYTE, bASC) \
    F(BYTE, bASCQ)
QV_DEFINE_PAYLOAD(DDFF_STATUS, 44)

// The request part: the component, the target drive and the instruction list.
#define QV_LAYOUT_DDFF_REQUEST(F, A, S, SA) \
    F(DWORD, dwFixedSize) \
    F(DWORD, dwFlags) \
    A(CHAR, sComponentName, 32) \
    A(CHAR, sComponentVersion, 4) \
    A(CHAR, sComponentROMVersion, 4) \
    A(CHAR, sMinimumEngineVersion, 4) \
    A(CHAR, sDeviceVendorId, 8) \
    A(CHAR, sDeviceProductId, 16) \
    A(CHAR, sDeviceFWRevision, 4) \
    A(CHAR, sDeviceSerialNumber, 20) \
    F(DWORD, dwInstructionOff) \
    F(DWORD, dwInstructionCount) \
    F(DWORD, dwInstructionSize)
QV_DEFINE_PAYLOAD(DDFF_REQUEST, 112)

// An instruction record for an action of the controller.
#define QV_LAYOUT_DDFF_CTRL_INST(F, A, S, SA) \
    F(BYTE, bTag) \
    F(BYTE, bTimeout) \
    F(WORD, wFlags) \
    F(DWORD, dwReserved004) \
    F(DWORD, dwDataOffset) \
    F(DWORD, dwDataLength) \
    F(WORD, wRepeatCount) \
    F(WORD, wRepeatDelay) \
    A(BYTE, bReserved020, 3) \
    F(BYTE, bCommandLength) \
    F(BYTE, bCommand) \
    A(BYTE, bParameters, 15)
QV_DEFINE_PAYLOAD(DDFF_CTRL_INST, 40)

// An instruction record for a SCSI command to the drive.
#define QV_LAYOUT_DDFF_SCSI_INST(F, A, S, SA) \
    F(BYTE, bTag) \
    F(BYTE, bTimeout) \
    F(WORD, wFlags) \
    F(DWORD, dwSCSIParameterFlags) \
    F(DWORD, dwDataOffset) \
    F(DWORD, dwDataLength) \
    F(WORD, wRepeatCount) \
    F(WORD, wRepeatDelay) \
    F(BYTE, bKey) \
    F(BYTE, bASC) \
    F(BYTE, bASCQ) \
    F(BYTE, bCDBLength) \
    A(BYTE, bCDB, 16)
QV_DEFINE_PAYLOAD(DDFF_SCSI_INST, 40)

// The fixed first 204 bytes of a script.
#define QV_LAYOUT_TOVASH_DDFF_FIXED(F, A, S, SA) \
    S(DDFF_HEADER, DDFFHeader) \
    S(DDFF_STATUS, DDFFStatus) \
    S(DDFF_REQUEST, DDFFRequest)
QV_DEFINE_PAYLOAD(TOVASH_DDFF_FIXED, 204)

// One 32,768-byte chunk of a script in transit.
#define QV_LAYOUT_TOVASH_DDFF_CHUNK(F, A, S, SA) \
    A(BYTE, DDFFChunk, 32768)
QV_DEFINE_PAYLOAD(TOVASH_DDFF_CHUNK, 32768)

// The status and request parts of a drive's update as the controller reports them.
#define QV_LAYOUT_SENSE_DEFERRED_UPDATE_STATUS(F, A, S, SA) \
    S(DDFF_STATUS, DDFFStatus) \
    S(DDFF_REQUEST, DDFFREquest)
QV_DEFINE_PAYLOAD(SENSE_DEFERRED_UPDATE_STATUS, 156)

// The buffer of a drive-carrier flash image.
#define QV_LAYOUT_FLASH_DRIVE_DRAZEL_PAYLOAD(F, A, S, SA) \
    A(BYTE, ARRAY, 32768)
QV_DEFINE_PAYLOAD(FLASH_DRIVE_DRAZEL_PAYLOAD, 32768)
