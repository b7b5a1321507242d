#pragma once

#include "sysmod/requests/CompletionStatus.h"

#include <cstdint>

// The fields of sense data read at their fixed-format positions, whatever the response code.
// A field that lies beyond the bytes held reads as 0.
struct FixedSense {
    std::uint8_t key;            // byte 2 bits 3-0
    std::uint32_t information;   // bytes 3-6, big-endian
    std::uint8_t asc;            // byte 12
    std::uint8_t ascq;           // byte 13
    std::uint8_t specific[3];    // bytes 15-17
};

FixedSense readFixedSense(const void* sense, std::uint32_t length);

// Whether the buffer holds the fixed-format fields up to the additional sense code, so that the
// key and ASC read are the device's and not the zeros of a short buffer.
bool senseHoldsKeyAndAsc(const void* sense, std::uint32_t length);

// How a request ended: the "out" fields the send left in it and its sense at the fixed-format
// positions. The one reading of a completed request, for the route and the command alike.
Interface::SysMod::Command::CompletionStatus readCompletion(bool delivered, std::uint32_t lowLevel,
                                                            std::uint16_t commandStatus, std::uint8_t scsiStatus,
                                                            const void* sense, std::uint32_t senseLength);

template <typename Request>
Interface::SysMod::Command::CompletionStatus readCompletion(bool delivered, const Request& request)
{
    return readCompletion(delivered, request.lowLevelStatus, request.commandStatus, request.scsiStatus, request.sense,
                          request.senseLength);
}
