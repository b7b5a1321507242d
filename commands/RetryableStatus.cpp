/*
 * Decides whether a SCSI completion is worth retrying, from the status byte and, for CHECK
 * CONDITION, the sense key and additional sense code.
 */
#include "commands/RetryableStatus.h"

#include "commands/SenseData.h"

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
    // A CHECK CONDITION whose sense buffer is too short to hold the key and ASC is not retried.
    if (scsiStatus != CHECK_CONDITION || !senseHoldsKeyAndAsc(sense, senseLength))
        return false;
    const FixedSense fields = readFixedSense(sense, senseLength);
    // Examples: key 0x06 with any ASC gives true; key 0x02 with ASC 0x04 gives true; key 0x02 with
    // ASC 0x3A gives false.
    return fields.key == UNIT_ATTENTION
        || ((fields.key == NOT_READY || fields.key == ILLEGAL_REQUEST) && fields.asc == BECOMING_READY);
}

bool isTransientCompletion(std::uint8_t scsiStatus, const void* sense, std::uint32_t senseLength)
{
    return scsiStatus == BUSY || scsiStatus == TASK_SET_FULL || callsForRetry(scsiStatus, sense, senseLength);
}
