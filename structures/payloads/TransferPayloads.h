#pragma once

// Mirror pairs, transfer buffers and configuration clearing.

#include "structures/PayloadLayout.h"

// The mirror pairing of the physical drives, read for one logical drive.
#define QV_LAYOUT_MIRROR_DRIVE_PAIR_INFO(F, A, S, SA) \
    A(WORD, pwPairedDrive, 256) \
    F(WORD, wOffsetToExtendedPairedDrive) \
    F(WORD, wMaximumPhysicalDrivesPerLogicalUnit) \
    F(DWORD, dwTotalStructureLength) \
    F(DWORD, dwFixedStructureLength) \
    A(RESERVED, reserved, 500)
QV_DEFINE_PAYLOAD(MIRROR_DRIVE_PAIR_INFO, 1024)

// One 512-byte block of logical-drive data.
#define QV_LAYOUT_READ_WRITE_BUFFER(F, A, S, SA) \
    A(BYTE, ARRAY, 512)
QV_DEFINE_PAYLOAD(READ_WRITE_BUFFER, 512)

// One 32-bit lock word.
#define QV_LAYOUT_LOCK_MANAGEMENT_BUFFER(F, A, S, SA) \
    F(DWORD, dwLock)
QV_DEFINE_PAYLOAD(LOCK_MANAGEMENT_BUFFER, 4)

// One segment of a controller firmware image.
#define QV_LAYOUT_COLLECT_BUFFER_PAYLOAD(F, A, S, SA) \
    A(BYTE, ARRAY, 16384)
QV_DEFINE_PAYLOAD(COLLECT_BUFFER_PAYLOAD, 16384)

// 256 bytes of NVRAM contents.
#define QV_LAYOUT_NVRAM_PASS_THROUGH_PAYLOAD(F, A, S, SA) \
    A(BYTE, ARRAY, 256)
QV_DEFINE_PAYLOAD(NVRAM_PASS_THROUGH_PAYLOAD, 256)

// The buffer of a cache-module flash image.
#define QV_LAYOUT_FLASH_CACHE_MODULE_PAYLOAD(F, A, S, SA) \
    A(BYTE, ARRAY, 49152)
QV_DEFINE_PAYLOAD(FLASH_CACHE_MODULE_PAYLOAD, 49152)

// Action bits and a drive specifier of a configuration clearing request.
#define QV_LAYOUT_CLEAR_CONTROLLER_CONFIG(F, A, S, SA) \
    F(DWORD, dwActionBits) \
    F(DWORD, dwDriveSpecifier) \
    A(RESERVED, reserved1, 504)
QV_DEFINE_PAYLOAD(CLEAR_CONTROLLER_CONFIG, 512)
