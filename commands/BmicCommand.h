#pragma once

#include "commands/SCSIStatus.h"
#include "core/transports/Transports.h"
#include "sysmod/requests/Requests.h"

#include <cstdint>

// The base of every controller (BMIC) command. An operation builds one on its stack, sets its
// flags and runs execute with the BMIC transport of the controller or of a device below it.
// Execute converts the payload, sends, retries while the controller is not ready for it,
// converts the reply back and fills the completion status.
class BmicCommand : public SCSIStatus {
public:
    static constexpr std::uint8_t DEFAULT_RETRY_COUNT = 60;
    static constexpr unsigned RETRY_PAUSE_MILLISECONDS = 2000;
    static constexpr std::uint32_t SENSE_BUFFER_LENGTH = 32;

    BmicCommand();
    ~BmicCommand() override;

    void setNoCacheUpdate(const bool& value);
    void setBypassCache(const bool& value);
    void setTimeout(const int& seconds);
    void setRetryCount(const std::uint8_t& count);

    bool getNoCacheUpdate() const;
    bool getBypassCache() const;
    Interface::SysMod::Command::BMICRequest& getRequest();

    // Runs the command; true when it succeeded (no status, or a data underrun or overrun).
    bool execute(BMICDevice& device);

protected:
    // Prepares the payload once, before the first attempt.
    virtual void encodePayload();
    // One attempt; the base hands the request unchanged to the transport.
    virtual bool send(BMICDevice& device);
    // Converts the reply once, after the last attempt, whatever the outcome.
    virtual void decodePayload();

    Interface::SysMod::Command::BMICRequest request;
    bool noCacheUpdate;
    bool bypassCache;
    int timeout;
    std::uint8_t retryCount;

private:
    bool sendWithRetries(BMICDevice& device);
    bool callsForRetry() const;
    bool takeStatus(bool lastResult);
};
