#pragma once

#include <cstdint>

// Completions that say "not now" rather than "no": the same request may well succeed a moment
// later. Sense bytes are read only where the buffer holds them.

// CHECK CONDITION with UNIT ATTENTION, or with NOT READY or ILLEGAL REQUEST and additional
// sense code 0x04 (becoming ready): the controller-command retry rule.
bool callsForRetry(std::uint8_t scsiStatus, const void* sense, std::uint32_t senseLength);

// Those, BUSY and TASK SET FULL: a reply that must be neither kept nor replayed.
bool isTransientCompletion(std::uint8_t scsiStatus, const void* sense, std::uint32_t senseLength);
