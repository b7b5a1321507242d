/*
 * Turns a command's completion into a message string. Two process-wide lists, each filled with its
 * default rows on first use, hold the messages: code rows keyed by low-level status, used when the
 * transport failed, and pattern rows keyed by CISS command status, SCSI status, sense key, ASC and
 * ASCQ, used otherwise. Adding a row removes any row with the same key and appends the new one,
 * and lookups take the first row that matches in list order.
 */
#include "commands/SCSIStatus.h"

#include <cstring>

const char* const SCSIStatus::DEFAULT_SUCCESS = "ATTR_VALUE_STATUS_SUCCESS";
const char* const SCSIStatus::DEFAULT_FAILURE = "ATTR_VALUE_STATUS_FAILURE";
const char* const SCSIStatus::DEFAULT_COMMUNICATION_ERROR = "ATTR_VALUE_STATUS_COMMUNICATION_ERROR";

namespace {

// CISS command statuses of the default rows.
const std::uint16_t SUCCESS = 0x0000;
const std::uint16_t DATA_UNDERRUN = 0x0002;
const std::uint16_t DATA_OVERRUN = 0x0003;
const std::uint16_t INVALID_COMMAND = 0x0004;

bool keyMatches(std::uint8_t key, std::uint8_t value)
{
    // A row byte of ANY_BYTE matches every value.
    return key == SCSIStatus::ANY_BYTE || key == value;
}

} // namespace

// The fields mean something only after an execute, which sets them all.
SCSIStatus::SCSIStatus()
    : transportOk(false), completion()
{
}

SCSIStatus::~SCSIStatus() = default;

void SCSIStatus::clearStatus()
{
    transportOk = true;
    completion = Interface::SysMod::Command::CompletionStatus();
}

bool SCSIStatus::takeCompletion(const Interface::SysMod::Command::CompletionStatus& status)
{
    // A transport error stores only the low-level code and clears transportOk, which sends
    // getStatusMessage to the code list.
    if (status.lowLevel != 0) {
        completion.lowLevel = status.lowLevel;
        transportOk = false;
        return false;
    }
    // When both statuses are zero the completion stays as cleared, and the result follows whether
    // the command was delivered.
    if (status.commandStatus == 0 && status.scsiStatus == 0)
        return status.delivered;
    completion = status;
    // Underrun and overrun count as success; every other nonzero status is kept for the message
    // lookup and returns false.
    return completion.commandStatus == DATA_UNDERRUN || completion.commandStatus == DATA_OVERRUN;
}

Common::list<SCSIStatus::CodeRow>& SCSIStatus::getCodeTable()
{
    static Common::list<CodeRow> table;
    static bool filled = false;
    // The flag is set before the add call because addCodeMessage calls back into this function;
    // setting it afterwards would recurse on every call.
    if (!filled) {
        filled = true;
        addCodeMessage(0, DEFAULT_SUCCESS);
    }
    return table;
}

Common::list<SCSIStatus::PatternRow>& SCSIStatus::getPatternTable()
{
    static Common::list<PatternRow> table;
    static bool filled = false;
    if (!filled) {
        filled = true;
        addStatusMessage(SUCCESS, 0x00, 0x00, 0x00, 0x00, DEFAULT_SUCCESS);
        addStatusMessage(DATA_UNDERRUN, ANY_BYTE, ANY_BYTE, ANY_BYTE, ANY_BYTE, DEFAULT_SUCCESS);
        addStatusMessage(DATA_OVERRUN, ANY_BYTE, ANY_BYTE, ANY_BYTE, ANY_BYTE, DEFAULT_SUCCESS);
        addStatusMessage(INVALID_COMMAND, ANY_BYTE, ANY_BYTE, ANY_BYTE, ANY_BYTE, DEFAULT_FAILURE);
    }
    return table;
}

void SCSIStatus::addCodeMessage(std::int32_t code, const char* message)
{
    Common::list<CodeRow>& table = getCodeTable();
    // Replacement removes the equal-key row and appends, so a replaced row moves to the end of the
    // list.
    for (Common::list<CodeRow>::iterator it = table.begin(); it != table.end(); ++it) {
        if (it->code == code) {
            table.erase(it);
            break;
        }
    }
    CodeRow row = {code, message};
    table.push_back(row);
}

void SCSIStatus::addStatusMessage(const std::uint16_t& commandStatus, const std::uint8_t& scsiStatus,
                                  const std::uint8_t& senseKey, const std::uint8_t& asc,
                                  const std::uint8_t& ascq, const char* message)
{
    Common::list<PatternRow>& table = getPatternTable();
    // As in the code list, re-adding a key moves its row to the end, behind rows added before it,
    // which changes which row matches first.
    for (Common::list<PatternRow>::iterator it = table.begin(); it != table.end(); ++it) {
        if (it->commandStatus == commandStatus && it->scsiStatus == scsiStatus
            && it->senseKey == senseKey && it->asc == asc && it->ascq == ascq) {
            table.erase(it);
            break;
        }
    }
    PatternRow row = {commandStatus, scsiStatus, senseKey, asc, ascq, message};
    table.push_back(row);
}

const SCSIStatus::PatternRow* SCSIStatus::matchingPattern() const
{
    const Common::list<PatternRow>& table = getPatternTable();
    for (Common::list<PatternRow>::const_iterator it = table.begin(); it != table.end(); ++it) {
        // ANY_COMMAND_STATUS matches any command status. Example: status 0x0002 with any SCSI
        // bytes matches the underrun row and yields DEFAULT_SUCCESS.
        if ((it->commandStatus == ANY_COMMAND_STATUS || it->commandStatus == completion.commandStatus)
            && keyMatches(it->scsiStatus, completion.scsiStatus) && keyMatches(it->senseKey, completion.senseKey)
            && keyMatches(it->asc, completion.asc) && keyMatches(it->ascq, completion.ascq))
            return &*it;
    }
    return nullptr;
}

const char* SCSIStatus::getStatusMessage() const
{
    if (transportOk) {
        const PatternRow* row = matchingPattern();
        // A completed command that no row matches reads as DEFAULT_FAILURE.
        return row != nullptr ? row->message : DEFAULT_FAILURE;
    }
    const Common::list<CodeRow>& table = getCodeTable();
    for (Common::list<CodeRow>::const_iterator it = table.begin(); it != table.end(); ++it) {
        if (it->code == getLowLevelStatus())
            return it->message;
    }
    // Low-level codes without a row fall back to the communication-error message.
    return DEFAULT_COMMUNICATION_ERROR;
}

bool SCSIStatus::isKnownStatus() const
{
    // A transport failure always counts as known, since the code lookup ends in a fallback
    // message.
    return !transportOk || matchingPattern() != nullptr;
}
