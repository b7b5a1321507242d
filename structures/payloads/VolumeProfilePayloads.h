#pragma once

// Volume profiles and expansion ability.

#include "structures/PayloadLayout.h"

// One period of a logical volume's activity counters, stamped with a date.
#define QV_LAYOUT_VOLUME_PROFILE_DATA(F, A, S, SA) \
    F(DWORD, dwDate) \
    A(QWORD, qwReadRequest, 24) \
    A(QWORD, qwWriteRequest, 24) \
    A(QWORD, qwBlocksRead, 24) \
    A(QWORD, qwBlocksWritten, 24) \
    A(QWORD, qwCacheHits, 24) \
    A(QWORD, qwFlushRequest, 24) \
    A(QWORD, qwPostedWriteByPass, 24) \
    A(RESERVED, reserved, 392)
QV_DEFINE_PAYLOAD(VOLUME_PROFILE_DATA, 1740)

// A run of fourteen periods and the date and time at which the run started.
#define QV_LAYOUT_VOLUME_PROFILE_DATA_TOTAL(F, A, S, SA) \
    SA(VOLUME_PROFILE_DATA, volumeProfileData, 14) \
    F(DWORD, dwStartDate) \
    F(DWORD, dwStartTime)
QV_DEFINE_PAYLOAD(VOLUME_PROFILE_DATA_TOTAL, 24368)

// The controller's capability flags for transforming existing logical drives and, per logical
// drive, whether it can be transformed now.
#define QV_LAYOUT_SENSE_EXPANSION_ABILITY(F, A, S, SA) \
    F(DWORD, dwSupportFlags) \
    F(DWORD, dwExpansionMemorySize) \
    A(BYTE, pbTransformationCapabilityStatus, 32) \
    F(WORD, wOffsetToExtendedTransformationCapabilityStatus) \
    F(WORD, wMaximumLogicalDevicesSupported) \
    F(DWORD, dwTotalStructureLength) \
    F(DWORD, dwFixedStructureLength) \
    A(RESERVED, reserved1, 460)
QV_DEFINE_PAYLOAD(SENSE_EXPANSION_ABILITY, 512)
