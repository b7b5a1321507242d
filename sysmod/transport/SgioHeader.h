#pragma once

#include "sysmod/requests/Requests.h"

#include <linux/bsg.h>

#include <cstdint>

// SG_IO timeouts: seconds × 1000 + 1 milliseconds, held at the largest 32-bit value.
uint32_t SgioTimeoutMilliseconds(uint32_t seconds);

// A version-4 SG_IO header for the request: direction 0 reads into its data, 2 writes from it, 4
// does both with the same buffer, anything else moves no data. The timeout is the caller's.
void FillSgioVersion4(sg_io_v4& header, const Interface::SysMod::Command::SCSIRequest& request,
                      uint32_t timeoutMilliseconds);
