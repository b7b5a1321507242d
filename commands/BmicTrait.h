#pragma once

#include "structures/PayloadByteOrder.h"

#include <cstddef>
#include <cstdint>

// What a trait tells the command templates about one controller command: its opcode, its
// payload structure (whose size is the opcode's default transfer size), where a reply announces
// its own total length, and whether the structure's multi-byte fields are converted between
// the controller's byte order and the host's. A trait has static members only.
constexpr std::uint32_t NO_SIZE_PROBE = 0xFFFFFFFF;
constexpr bool CONVERTED = true;
constexpr bool AS_SENT = false;

// Byte-order directions of convertByteOrder.
constexpr int FROM_CONTROLLER = 0;
constexpr int TO_CONTROLLER = 2;

template <unsigned char OPCODE, typename PAYLOAD, bool CONVERTS = AS_SENT, std::uint32_t PROBE_OFFSET = NO_SIZE_PROBE>
struct BmicTrait {
    typedef PAYLOAD Payload;

    static constexpr unsigned char opcode = OPCODE;
    static constexpr std::uint32_t defaultTransferSize = sizeof(PAYLOAD);
    static constexpr bool hasSizeProbe = PROBE_OFFSET != NO_SIZE_PROBE;
    static constexpr std::uint32_t sizeProbeOffset = PROBE_OFFSET;
    static constexpr bool convertsByteOrder = CONVERTS;

    static_assert(!hasSizeProbe || PROBE_OFFSET + 4 <= sizeof(PAYLOAD), "the length member lies in the structure");

    // The field list is the structure registry's; traits that share a structure share it.
    static void convertByteOrder(Payload* payload, std::size_t length, int direction)
    {
        if constexpr (CONVERTS)
            PayloadByteOrder<PAYLOAD>::convert(payload, length, direction);
        else
            (void)payload, (void)length, (void)direction;
    }
};

// The offset of a structure's total-length member, which the size probe reads.
#define QV_SIZE_PROBE(NAME) offsetof(_##NAME, dwTotalStructureLength)
