#pragma once

// Placeholder buffers and the console pass-through buffer.

#include "structures/PayloadLayout.h"

// The zero-filled buffer of a command without a data phase.
#define QV_LAYOUT_NO_PAYLOAD(F, A, S, SA) \
    A(BYTE, EMPTY, 512)
QV_DEFINE_PAYLOAD(NO_PAYLOAD, 512)

// A second 512-byte placeholder of the same shape.
#define QV_LAYOUT_DUMMY_PAYLOAD(F, A, S, SA) \
    A(BYTE, EMPTY, 512)
QV_DEFINE_PAYLOAD(DUMMY_PAYLOAD, 512)

// The same 512 bytes seen as text.
#define QV_LAYOUT_CHAR_PAYLOAD(F, A, S, SA) \
    A(CHAR, sDatax, 512)
QV_DEFINE_PAYLOAD(CHAR_PAYLOAD, 512)

// A console command area followed by a response area.
#define QV_LAYOUT_CLP_PASS_THROUGH_BUFFER(F, A, S, SA) \
    A(BYTE, bCommand, 256) \
    A(BYTE, bResponse, 4096)
QV_DEFINE_PAYLOAD(CLP_PASS_THROUGH_BUFFER, 4352)
