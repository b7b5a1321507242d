#pragma once

// The drive parameter table nested in logical-drive replies.

#include "structures/PayloadLayout.h"

// The drive geometry table as the host sees it, nested in logical-drive replies.
#define QV_LAYOUT_DRIVE_PARAM_TABLE(F, A, S, SA) \
    F(WORD, wMaxCylinders) \
    F(BYTE, bMaxHeads) \
    F(BYTE, bTranslationSignature) \
    F(BYTE, bPhysSectorsPerTrack) \
    F(WORD, wPreCompCylinder) \
    F(BYTE, bMaxECCBurst) \
    F(BYTE, bDriveControl) \
    F(WORD, wMaxPhysicalCylinders) \
    F(BYTE, bMaxPhysicalHeads) \
    F(WORD, wLandingZone) \
    F(BYTE, bSectorsPerTrack) \
    F(BYTE, bChecksum)
QV_DEFINE_PAYLOAD(DRIVE_PARAM_TABLE, 16)
