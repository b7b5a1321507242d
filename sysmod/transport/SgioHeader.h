#pragma once

#include <linux/bsg.h>

#include <cstdint>

// SG_IO timeouts: seconds × 1000 + 1 milliseconds, held at the largest 32-bit value.
uint32_t SgioTimeoutMilliseconds(uint32_t seconds);

// A version-4 SG_IO header for one command: direction 0 reads into data, 2 writes from it, 4
// does both with the same buffer, anything else moves no data.
void FillSgioVersion4(sg_io_v4& header, uint32_t direction, const uint8_t* cdb, uint8_t cdbLength, void* data,
                      uint32_t dataLength, void* sense, uint32_t senseLength, uint32_t timeoutMilliseconds);
