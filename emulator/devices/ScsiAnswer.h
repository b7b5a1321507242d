#pragma once

#include "emulator/kernel/DeviceRequests.h"

#include <cstdint>
#include <vector>

// How a device model puts an answer into a reply.
namespace Emu {
namespace Answer {

// The allocation length a CDB asks for (data in), by its operation code; the caller's room
// when the CDB has no such field.
uint32_t allocationLength(const ScsiRequest& request);
// Data in, cut to the allocation length and to the caller's room. Status GOOD.
void data(const ScsiRequest& request, ScsiReply& reply, const std::vector<uint8_t>& bytes);
// CHECK CONDITION with fixed-format sense.
void check(ScsiReply& reply, uint8_t key, uint8_t asc, uint8_t ascq);
// The answers devices give to a field they do not support and to an LBA out of range.
void invalidField(ScsiReply& reply);
void lbaOutOfRange(ScsiReply& reply);
void invalidOpcode(ScsiReply& reply);
// A device that is not there: no connection on the transport, and the controller's command
// status for a device it does not know.
void absent(ScsiReply& reply);

} // namespace Answer
} // namespace Emu
