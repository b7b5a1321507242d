#pragma once

#include "common/List.h"
#include "sysmod/requests/CompletionStatus.h"

#include <cstdint>

// The completion status of a controller or SCSI command, and its reading as one of the
// system's status texts through two process-wide, first-match tables.
class SCSIStatus {
public:
    static const char* const DEFAULT_SUCCESS;
    static const char* const DEFAULT_FAILURE;
    static const char* const DEFAULT_COMMUNICATION_ERROR;

    // Wildcards of the status-pattern keys.
    static constexpr std::uint16_t ANY_COMMAND_STATUS = 0xFFFF;
    static constexpr std::uint8_t ANY_BYTE = 0xFF;

    SCSIStatus();
    virtual ~SCSIStatus();

    std::int32_t getLowLevelStatus() const { return static_cast<std::int32_t>(completion.lowLevel); }
    std::uint16_t getCommandStatus() const { return completion.commandStatus; }
    std::uint8_t getScsiStatus() const { return completion.scsiStatus; }
    std::uint8_t getSenseKey() const { return completion.senseKey; }
    std::uint8_t getAsc() const { return completion.asc; }
    std::uint8_t getAscq() const { return completion.ascq; }
    // How the last execution ended, as the route handed it up: what a failure publishes.
    const Interface::SysMod::Command::CompletionStatus& getCompletion() const { return completion; }

    const char* getStatusMessage() const;
    bool isKnownStatus() const;

    // Replaces a row with the same five keys (wildcards compared as plain values) and
    // appends the new one at the end. The message must live until exit.
    static void addStatusMessage(const std::uint16_t& commandStatus, const std::uint8_t& scsiStatus,
                                 const std::uint8_t& senseKey, const std::uint8_t& asc,
                                 const std::uint8_t& ascq, const char* message);

protected:
    // Back to "sent, nothing known yet", before each execution.
    void clearStatus();
    // Keeps how a completed request ended and answers whether the command succeeded: not when
    // it never reached the device (then only the low-level code is kept); as delivered when no
    // status was reported (nothing is kept); else when the controller reported a data underrun
    // or overrun.
    bool takeCompletion(const Interface::SysMod::Command::CompletionStatus& status);

    bool transportOk;
    Interface::SysMod::Command::CompletionStatus completion;

private:
    struct CodeRow {
        std::int32_t code;
        const char* message;
    };
    struct PatternRow {
        std::uint16_t commandStatus;
        std::uint8_t scsiStatus;
        std::uint8_t senseKey;
        std::uint8_t asc;
        std::uint8_t ascq;
        const char* message;
    };

    static Common::list<CodeRow>& getCodeTable();
    static Common::list<PatternRow>& getPatternTable();
    static void addCodeMessage(std::int32_t code, const char* message);
    const PatternRow* matchingPattern() const;
};
