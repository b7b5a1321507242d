/*
 * Lays out one 512-byte event record: time, event codes, event data, message text and date.
 */
#pragma once

// The event notification record.

#include "structures/PayloadLayout.h"

// One event record.
#define QV_LAYOUT_NOTIFY_ON_EVENT(F, A, S, SA) \
    F(DWORD, dwRelativeControllerTime) \
    F(WORD, wEventClassCode) \
    F(WORD, wEventSubClassCode) \
    F(WORD, wEventDetailCode) \
    A(BYTE, bEventSpecificDataFields, 64) \
    A(CHAR, sMessage, 80) \
    F(DWORD, dwEventTag) \
    F(BYTE, bEventDay) \
    F(BYTE, bEventMonth) \
    F(WORD, wEventYear) \
    F(DWORD, dwEventSeconds) \
    A(RESERVED, reserved2, 18) \
    F(DWORD, dwSSPFlags) \
    A(RESERVED, reserved1, 324)
// Packed offsets put sMessage at 74, bEventDay at 158 and dwSSPFlags at 184. The 324 reserved
// bytes from 188 onward end the record at 512.
QV_DEFINE_PAYLOAD(NOTIFY_ON_EVENT, 512)
