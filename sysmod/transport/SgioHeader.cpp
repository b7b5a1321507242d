#include "sysmod/transport/SgioHeader.h"

#include "sysmod/requests/Requests.h"

#include <cstring>

using namespace Interface::SysMod::Command;

uint32_t SgioTimeoutMilliseconds(uint32_t seconds)
{
    const uint64_t milliseconds = static_cast<uint64_t>(seconds) * 1000 + 1;
    return milliseconds > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(milliseconds);
}

void FillSgioVersion4(sg_io_v4& header, uint32_t direction, const uint8_t* cdb, uint8_t cdbLength, void* data,
                      uint32_t dataLength, void* sense, uint32_t senseLength, uint32_t timeoutMilliseconds)
{
    std::memset(&header, 0, sizeof header);
    header.guard = 'Q';
    header.request = reinterpret_cast<uintptr_t>(cdb);
    header.request_len = cdbLength;
    header.response = reinterpret_cast<uintptr_t>(sense);
    header.max_response_len = sense != nullptr ? senseLength : 0;
    if (direction == DIRECTION_IN || direction == DIRECTION_BOTH) {
        header.din_xferp = reinterpret_cast<uintptr_t>(data);
        header.din_xfer_len = dataLength;
    }
    if (direction == DIRECTION_OUT || direction == DIRECTION_BOTH) {
        header.dout_xferp = reinterpret_cast<uintptr_t>(data);
        header.dout_xfer_len = dataLength;
    }
    header.timeout = timeoutMilliseconds;
}
