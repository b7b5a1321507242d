/*
 * Lays out a drive's error log as an 8-byte header, a fixed array of 20-byte entries, a trailing
 * dwReferenceTime and reserved padding. The parallel form holds 20 entries in 512 bytes and the
 * serial form holds 64 entries in 1536 bytes.
 */
#pragma once

// Per-drive error logs kept by the controller.

#include "structures/PayloadLayout.h"

// One logged error of a drive.
#define QV_LAYOUT_PHYSICAL_DRIVE_ERROR_LOG_ENTRY(F, A, S, SA) \
    F(BYTE, bErrorType) \
    F(BYTE, bSCSIOperationCode) \
    F(BYTE, bSCSIStatus) \
    F(BYTE, bCAMStatus) \
    F(BYTE, bSenseKey) \
    F(BYTE, bQualifier) \
    F(BYTE, bSenseCode) \
    F(BYTE, bBlockValid) \
    F(DWORD, dwBlock) \
    F(DWORD, dwReferenceTime) \
    F(WORD, wAdditionalInformation) \
    A(RESERVED, reserved, 2)
// Eight bytes, two DWORDs and two WORDs make 20 bytes, so entry n starts at 8 + 20n.
// dwReferenceTime therefore begins at 408 in the parallel log and at 1288 in the serial log.
QV_DEFINE_PAYLOAD(PHYSICAL_DRIVE_ERROR_LOG_ENTRY, 20)

// A drive's error log with 20 entries.
#define QV_LAYOUT_PARALLEL_SCSI_PHYSICAL_DRIVE_ERROR_LOG(F, A, S, SA) \
    F(BYTE, bEntrySize) \
    F(WORD, wEntryCount) \
    F(BYTE, bNextEntryOffset) \
    F(DWORD, dwErrorsLogged) \
    SA(PHYSICAL_DRIVE_ERROR_LOG_ENTRY, PhysicalDriveErrorLogEntries, 20) \
    F(DWORD, dwReferenceTime) \
    A(RESERVED, reserved, 100)
QV_DEFINE_PAYLOAD(PARALLEL_SCSI_PHYSICAL_DRIVE_ERROR_LOG, 512)

// A drive's error log with 64 entries.
#define QV_LAYOUT_SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG(F, A, S, SA) \
    F(BYTE, bEntrySize) \
    F(WORD, wEntryCount) \
    F(BYTE, bNextEntryOffset) \
    F(DWORD, dwErrorsLogged) \
    SA(PHYSICAL_DRIVE_ERROR_LOG_ENTRY, PhysicalDriveErrorLogEntries, 64) \
    F(DWORD, dwReferenceTime) \
    A(RESERVED, reserved, 244)
QV_DEFINE_PAYLOAD(SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG, 1536)
