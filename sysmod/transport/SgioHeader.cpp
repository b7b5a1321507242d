/*
 * Converts request timeouts to SG_IO milliseconds and fills the version-4 SG_IO header from a SCSI
 * request.
 */
#include "sysmod/transport/SgioHeader.h"

#include "sysmod/requests/Requests.h"

#include <cstring>

using namespace Interface::SysMod::Command;

uint32_t SgioTimeoutMilliseconds(uint32_t seconds)
{
    // The extra millisecond keeps a zero-second timeout at 1 ms. For example, 30 s gives 30001 ms,
    // and 4294968 s or more saturates at UINT32_MAX.
    const uint64_t milliseconds = static_cast<uint64_t>(seconds) * 1000 + 1;
    return milliseconds > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(milliseconds);
}

void FillSgioVersion4(sg_io_v4& header, const SCSIRequest& request, uint32_t timeoutMilliseconds)
{
    // Zeroing first leaves every field not set below at 0, including the data fields of an unused
    // direction.
    std::memset(&header, 0, sizeof header);
    header.guard = 'Q';
    header.request = reinterpret_cast<uintptr_t>(request.cdb);
    header.request_len = request.cdbLength;
    header.response = reinterpret_cast<uintptr_t>(request.sense);
    header.max_response_len = request.sense != nullptr ? request.senseLength : 0;
    // A two-way request points both directions at the same buffer and length.
    if (request.direction == DIRECTION_IN || request.direction == DIRECTION_BOTH) {
        header.din_xferp = reinterpret_cast<uintptr_t>(request.data);
        header.din_xfer_len = request.dataLength;
    }
    if (request.direction == DIRECTION_OUT || request.direction == DIRECTION_BOTH) {
        header.dout_xferp = reinterpret_cast<uintptr_t>(request.data);
        header.dout_xfer_len = request.dataLength;
    }
    header.timeout = timeoutMilliseconds;
}
