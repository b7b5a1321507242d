#pragma once

#include "commands/transports/CacheState.h"
#include "sysmod/requests/Requests.h"

#include <string>

// The keys under which the reply cache stores a read. Lengths are not part of a key: the
// hit rule compares them, so the same read with another buffer size falls on the same key.
namespace CommandCache {
namespace Detail {

// Opcode in bits 0-7, the 32-bit target in bits 8-39, the 16-bit index in bits 40-55.
unsigned long long bmicKey(const Interface::SysMod::Command::BMICRequest& request);

// Tag 0x53, the device's address bytes (zero where the address gives none), then the CDB with
// its allocation-length field zeroed (by CDB length: 6, 10, 12 or 16 bytes); a CDB of another
// length keeps all its bytes, at most 16.
_SCSI_KEY scsiKey(const ParsedDeviceAddress& address, const Interface::SysMod::Command::SCSIRequest& request);

} // namespace Detail
} // namespace CommandCache
