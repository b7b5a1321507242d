/*
 * Checks how SCSIStatus turns what an execute left behind into a message and a known flag. Two
 * local subclasses set its protected transportOk and completion fields directly, so no device is
 * needed. addStatusMessage is called without an instance, so the rows it adds are shared by every
 * status built after it.
 */
#include "commands/SCSIStatus.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A command status as an execute would leave it.
class DeliveredStatus : public SCSIStatus {
public:
    DeliveredStatus(std::uint16_t command, std::uint8_t scsi, std::uint8_t key, std::uint8_t code,
                    std::uint8_t qualifier)
    {
        transportOk = true;
        completion.commandStatus = command;
        completion.scsiStatus = scsi;
        completion.senseKey = key;
        completion.asc = code;
        completion.ascq = qualifier;
    }
};

class FailedTransport : public SCSIStatus {
public:
    explicit FailedTransport(std::int32_t code)
    {
        transportOk = false;
        completion.lowLevel = static_cast<std::uint32_t>(code);
    }
};

struct StatusCase {
    std::uint16_t command;
    std::uint8_t scsi;
    std::uint8_t key;
    std::uint8_t asc;
    std::string message;
    bool known;
};

} // namespace

TEST(SCSIStatusTest, DefaultRowsReadStatusesFirstMatchFirst)
{
    // Command status 0x0002 with CHECK CONDITION and sense 05/24 reads as a known success. The
    // same sense under command status 0x0000 reads as an unknown failure, so the command status
    // takes part in the match.
    const StatusCase cases[] = {
        {0x0000, 0x00, 0x00, 0x00, "ATTR_VALUE_STATUS_SUCCESS", true},
        {0x0002, 0x02, 0x05, 0x24, "ATTR_VALUE_STATUS_SUCCESS", true},
        {0x0003, 0x00, 0x00, 0x00, "ATTR_VALUE_STATUS_SUCCESS", true},
        {0x0004, 0x00, 0x00, 0x00, "ATTR_VALUE_STATUS_FAILURE", true},
        {0x0000, 0x02, 0x05, 0x24, "ATTR_VALUE_STATUS_FAILURE", false},
        {0x0001, 0x00, 0x00, 0x00, "ATTR_VALUE_STATUS_FAILURE", false},
    };
    for (const StatusCase& c : cases) {
        DeliveredStatus status(c.command, c.scsi, c.key, c.asc, 0x00);
        EXPECT_EQ(c.message, status.getStatusMessage()) << c.command;
        EXPECT_EQ(c.known, status.isKnownStatus()) << c.command;
    }
}

TEST(SCSIStatusTest, TransportFailuresReadAsCommunicationErrors)
{
    // With transportOk false, the completion's SCSI fields stay zero and the message still reads
    // as a communication error.
    FailedTransport failed(19);
    EXPECT_STREQ("ATTR_VALUE_STATUS_COMMUNICATION_ERROR", failed.getStatusMessage());
    EXPECT_TRUE(failed.isKnownStatus());
}

TEST(SCSIStatusTest, AddingARowWithExistingKeysReplacesItAtTheEnd)
{
    static const char* const REPLACED = "REPLACED_STATUS";
    static const char* const LATER = "LATER_STATUS";
    // Key 0x0077 is used by no default case above. The third call repeats the first row's keys, so
    // that row moves behind the ANY_BYTE row.
    SCSIStatus::addStatusMessage(0x0077, 0x01, 0x01, 0x01, 0x01, "FIRST_STATUS");
    SCSIStatus::addStatusMessage(0x0077, 0x01, 0x01, 0x01, SCSIStatus::ANY_BYTE, LATER);
    SCSIStatus::addStatusMessage(0x0077, 0x01, 0x01, 0x01, 0x01, REPLACED);

    // The wildcard row now stands first and wins.
    DeliveredStatus status(0x0077, 0x01, 0x01, 0x01, 0x01);
    EXPECT_STREQ(LATER, status.getStatusMessage());
}
