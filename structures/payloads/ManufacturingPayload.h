#pragma once

// The manufacturing data record.

#include "structures/PayloadLayout.h"

// One record of manufacturing data.
#define QV_LAYOUT_MANUFACTURING_DATA(F, A, S, SA) \
    A(BYTE, pWWID, 8) \
    A(BYTE, pSerialNumber, 15) \
    A(BYTE, pSparePartNumber, 15) \
    A(BYTE, pWellnessLog, 12) \
    F(BYTE, bRevision)
QV_DEFINE_PAYLOAD(MANUFACTURING_DATA, 51)
