#include "commands/BmicCommand.h"

#include "commands/RetryableStatus.h"
#include "commands/SenseData.h"
#include "common/DebugLog.h"
#include "common/Timer.h"

#include <cstring>

BmicCommand::BmicCommand()
    : request(), noCacheUpdate(false), bypassCache(false), timeout(0), retryCount(DEFAULT_RETRY_COUNT)
{
    std::memset(&request, 0, sizeof request);
}

BmicCommand::~BmicCommand() = default;

void BmicCommand::setNoCacheUpdate(const bool& value)
{
    noCacheUpdate = value;
}

void BmicCommand::setBypassCache(const bool& value)
{
    bypassCache = value;
}

void BmicCommand::setTimeout(const int& seconds)
{
    timeout = seconds;
}

void BmicCommand::setRetryCount(const std::uint8_t& count)
{
    retryCount = count;
}

bool BmicCommand::getNoCacheUpdate() const
{
    return noCacheUpdate;
}

bool BmicCommand::getBypassCache() const
{
    return bypassCache;
}

Interface::SysMod::Command::BMICRequest& BmicCommand::getRequest()
{
    return request;
}

void BmicCommand::encodePayload()
{
}

bool BmicCommand::send(BMICDevice& device)
{
    return device.sendBMIC(*this);
}

void BmicCommand::decodePayload()
{
}

bool BmicCommand::execute(BMICDevice& device)
{
    clearStatus();

    // Zeroed once: an attempt that brings no fresh sense is judged by what an earlier one left.
    std::uint8_t sense[SENSE_BUFFER_LENGTH] = {};
    request.sense = sense;
    request.senseLength = SENSE_BUFFER_LENGTH;
    request.timeout = static_cast<std::uint32_t>(timeout);

    encodePayload();
    bool result = sendWithRetries(device);
    decodePayload();
    result = takeStatus(result);

    // The buffer dies with this call; leave no pointer to it behind.
    if (request.sense == sense) {
        request.sense = nullptr;
        request.senseLength = 0;
    }
    return result;
}

bool BmicCommand::sendWithRetries(BMICDevice& device)
{
    for (unsigned attempt = 0;; ++attempt) {
        bool result = send(device);
        if (!callsForRetry())
            return result;
        if (retryCount != 0) {
            DebugLogPrintf(LOG_GENERAL, "BMIC COMMAND RETRY");
            SleepMilliseconds(RETRY_PAUSE_MILLISECONDS);
        }
        if (attempt + 1 > retryCount)
            return result;
    }
}

// A subclass may have put a caller's sense buffer in the request; the rule reads it only
// where that buffer holds the bytes.
bool BmicCommand::callsForRetry() const
{
    return ::callsForRetry(request.scsiStatus, request.sense, request.senseLength);
}

bool BmicCommand::takeStatus(bool lastResult)
{
    return takeCompletion(readCompletion(lastResult, request));
}
