#pragma once

// Controller payloads are byte-packed little-endian records. Each one is described once, by a
// QV_LAYOUT_<NAME>(F, A, S, SA) table of its members in offset order:
//   F(kind, member)               one scalar of a basic kind
//   A(kind, member, count)        an array of a basic kind
//   S(structure, member)          one nested structure
//   SA(structure, member, count)  an array of a nested structure
// Basic kinds: BYTE, WORD, DWORD, QWORD, RESERVED (opaque bytes) and CHAR (text bytes).
// QV_DEFINE_PAYLOAD turns such a table into the packed struct _<NAME>; the registry rows are
// produced from the same table (see PayloadCatalogue.cpp).

#include <cstddef>
#include <cstdint>

#define QV_PAYLOAD_CTYPE_BYTE std::uint8_t
#define QV_PAYLOAD_CTYPE_WORD std::uint16_t
#define QV_PAYLOAD_CTYPE_DWORD std::uint32_t
#define QV_PAYLOAD_CTYPE_QWORD std::uint64_t
#define QV_PAYLOAD_CTYPE_RESERVED std::uint8_t
#define QV_PAYLOAD_CTYPE_CHAR char

// Type texts as handed to registerMember.
#define QV_PAYLOAD_TEXT_BYTE "VT_BYTE"
#define QV_PAYLOAD_TEXT_WORD "VT_WORD"
#define QV_PAYLOAD_TEXT_DWORD "VT_DWORD"
#define QV_PAYLOAD_TEXT_QWORD "VT_QWORD"
#define QV_PAYLOAD_TEXT_RESERVED "VT_RESERVED"
#define QV_PAYLOAD_TEXT_CHAR "char"

#define QV_PAYLOAD_FIELD_DECL(kind, member) QV_PAYLOAD_CTYPE_##kind member;
#define QV_PAYLOAD_ARRAY_DECL(kind, member, count) QV_PAYLOAD_CTYPE_##kind member[count];
#define QV_PAYLOAD_NESTED_DECL(structure, member) _##structure member;
#define QV_PAYLOAD_NESTED_ARRAY_DECL(structure, member, count) _##structure member[count];

#define QV_DEFINE_PAYLOAD(NAME, SIZE)                                                         \
    struct __attribute__((packed)) _##NAME {                                                  \
        QV_LAYOUT_##NAME(QV_PAYLOAD_FIELD_DECL, QV_PAYLOAD_ARRAY_DECL, QV_PAYLOAD_NESTED_DECL, \
                         QV_PAYLOAD_NESTED_ARRAY_DECL)                                        \
    };                                                                                        \
    static_assert(sizeof(_##NAME) == (SIZE), #NAME " does not have its registered size");
