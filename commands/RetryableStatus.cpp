#include "commands/RetryableStatus.h"

#include "commands/FixedSense.h"

namespace {

const std::uint8_t CHECK_CONDITION = 0x02;
const std::uint8_t BUSY = 0x08;
const std::uint8_t TASK_SET_FULL = 0x28;

const std::uint8_t NOT_READY = 0x02;
const std::uint8_t ILLEGAL_REQUEST = 0x05;
const std::uint8_t UNIT_ATTENTION = 0x06;
const std::uint8_t BECOMING_READY = 0x04; // additional sense code "not ready, cause ..."

} // namespace

bool callsForRetry(std::uint8_t scsiStatus, const void* sense, std::uint32_t senseLength)
{
    if (scsiStatus != CHECK_CONDITION || !FixedSense::holdsKeyAndAsc(sense, senseLength))
        return false;
    const FixedSense fields = FixedSense::read(sense, senseLength);
    return fields.senseKey == UNIT_ATTENTION
        || ((fields.senseKey == NOT_READY || fields.senseKey == ILLEGAL_REQUEST) && fields.asc == BECOMING_READY);
}

bool isTransientCompletion(std::uint8_t scsiStatus, const void* sense, std::uint32_t senseLength)
{
    return scsiStatus == BUSY || scsiStatus == TASK_SET_FULL || callsForRetry(scsiStatus, sense, senseLength);
}
