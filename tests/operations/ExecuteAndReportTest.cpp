/*
 * Checks how executeAndReport turns the reply to a single BMIC send into the attributes of an
 * operation result. A RecordingBmicDevice records each send and fills the request from a scripted
 * Reply through replying. Each case checks the returned flag, every published attribute and the
 * number of sends. SCSI failures are mapped to status names through the process-wide SCSIStatus
 * table, which SetUpTestSuite fills with the rows the cases need. A result that already holds a
 * failure makes later calls send nothing.
 */
#include "operations/ExecuteAndReport.h"

#include "commands/BmicTraits.h"
#include "commands/ControllerCommand.h"
#include "commands/LogicalDriveCommand.h"
#include "core/vocabulary/StorageMod.h"
#include "core/vocabulary/ZOLTMod.h"
#include "schema/LogicalDrive.h"
#include "tests/commands/RecordingBmicDevice.h"
#include "tests/operations/AttributeTexts.h"

#include <gtest/gtest.h>

#include <string>

using namespace CommandsTest;
using namespace OperationsTest;

namespace {

namespace Return = Interface::ZOLTMod::OperationReturn;

typedef SenseControllerCommand<IdentifyControllerTrait> IdentifyController;
typedef AttributeTexts Attributes;

// The status values the fake device writes into the request. sendResult is what the send call
// itself returns.
struct Reply {
    std::uint32_t lowLevel;
    std::uint16_t command;
    std::uint8_t scsi;
    std::uint8_t key;
    std::uint8_t asc;
    std::uint8_t ascq;
    bool sendResult;
};

std::function<bool(BMICRequest&)> replying(const Reply& reply)
{
    return [reply](BMICRequest& request) {
        request.lowLevelStatus = reply.lowLevel;
        request.commandStatus = reply.command;
        request.scsiStatus = reply.scsi;
        // Sense data is set only when the SCSI status is 0x02, so the key, asc and ascq of any
        // other reply never reach the request.
        if (reply.scsi == 0x02)
            checkCondition(request, reply.key, reply.asc, reply.ascq);
        return reply.sendResult;
    };
}

// The attributes expected for a SCSI-level failure: the five reply numbers as decimal text, plus
// the status name.
Attributes scsiFailure(const std::string& command, const std::string& scsi, const std::string& key,
                       const std::string& asc, const std::string& ascq, const std::string& status)
{
    return {{Return::ATTR_NAME_SCSI_COMMAND_STATUS, command},
            {Return::ATTR_NAME_SCSI_STATUS, scsi},
            {Return::ATTR_NAME_SCSI_SENSE_KEY, key},
            {Return::ATTR_NAME_SCSI_ASC, asc},
            {Return::ATTR_NAME_SCSI_ASCQ, ascq},
            {Return::ATTR_NAME_STATUS, status}};
}

class ExecuteAndReportTest : public ::testing::Test {
protected:
    // The rows that the registration of the base operations adds at start-up; adding a row the
    // table already holds changes nothing, so the process-wide table stays as production has it.
    static void SetUpTestSuite()
    {
        namespace SM = Interface::StorageMod::OperationReturn;
        // A reply matches a row on the first four values, and ANY_BYTE accepts any ascq. So
        // command status 255, SCSI status 2, key 5 and asc 0x24 map to this row, while command
        // status 0 with the same sense maps to no row.
        SCSIStatus::addStatusMessage(0x00FF, 0x02, 0x05, 0x24, SCSIStatus::ANY_BYTE, SM::ATTR_VALUE_STATUS_INVALID_FIELD_IN_CDB);
        SCSIStatus::addStatusMessage(0x00FF, 0x02, 0x05, 0x26, SCSIStatus::ANY_BYTE,
                                     SM::ATTR_VALUE_STATUS_INVALID_FIELD_IN_PARAMETER_LIST);
    }
};

} // namespace

TEST_F(ExecuteAndReportTest, FailuresPublishTheirStatus)
{
    struct Case {
        const char* what;
        Reply reply;
        Attributes published;
        bool returned;
    };
    // The rows show that a false send can still read as a success ("data underrun"), and that the
    // low-level status prints as signed, so 0xFFFFFFFD becomes "-3". asc prints in decimal: 0x24
    // becomes "36" and 0x26 becomes "38".
    const Case cases[] = {
        {"success", {0, 0, 0, 0, 0, 0, true}, {{Return::ATTR_NAME_STATUS, Return::ATTR_VALUE_STATUS_SUCCESS}}, true},
        {"data underrun", {0, 2, 2, 5, 0x24, 0, false}, {{Return::ATTR_NAME_STATUS, Return::ATTR_VALUE_STATUS_SUCCESS}}, true},
        {"transport failure", {19, 0, 0, 0, 0, 0, false},
         {{Return::ATTR_NAME_LOW_LEVEL_STATUS, "19"}, {Return::ATTR_NAME_STATUS, "ATTR_VALUE_STATUS_COMMUNICATION_ERROR"}}, false},
        {"negative transport code", {0xFFFFFFFDu, 0, 0, 0, 0, 0, false},
         {{Return::ATTR_NAME_LOW_LEVEL_STATUS, "-3"}, {Return::ATTR_NAME_STATUS, "ATTR_VALUE_STATUS_COMMUNICATION_ERROR"}}, false},
        {"invalid command", {0, 4, 0, 0, 0, 0, true}, scsiFailure("4", "0", "0", "0", "0", Return::ATTR_VALUE_STATUS_FAILURE), false},
        {"invalid field in CDB", {0, 255, 2, 5, 0x24, 0, false},
         scsiFailure("255", "2", "5", "36", "0", "ATTR_VALUE_STATUS_INVALID_FIELD_IN_CDB"), false},
        {"invalid field in parameter list", {0, 255, 2, 5, 0x26, 7, false},
         scsiFailure("255", "2", "5", "38", "7", "ATTR_VALUE_STATUS_INVALID_FIELD_IN_PARAMETER_LIST"), false},
        {"sense of no row", {0, 0, 2, 5, 0x24, 0, false}, scsiFailure("0", "2", "5", "36", "0", Return::ATTR_VALUE_STATUS_FAILURE), false},
        {"command status of no row", {0, 1, 2, 3, 0x11, 0, false}, scsiFailure("1", "2", "3", "17", "0", Return::ATTR_VALUE_STATUS_FAILURE), false},
        // A send that failed without reporting anything must not read as a success.
        {"failed without any status", {0, 0, 0, 0, 0, 0, false},
         {{Return::ATTR_NAME_LOW_LEVEL_STATUS, "-1"}, {Return::ATTR_NAME_STATUS, Return::ATTR_VALUE_STATUS_FAILURE}}, false},
    };
    for (const Case& c : cases) {
        RecordingBmicDevice device;
        device.answer = replying(c.reply);
        IdentifyController command;
        // No retries, so each case sends exactly once, which the send-count check below relies on.
        command.setRetryCount(0);
        Core::OperationReturn result;
        EXPECT_EQ(c.returned, Operations::executeAndReport(command, device, result)) << c.what;
        EXPECT_EQ(c.published, attributeTexts(result)) << c.what;
        EXPECT_EQ(1u, device.sends.size()) << c.what;
    }
}

// Once a result holds a failure, nothing more is sent through it and what it holds stays.
TEST_F(ExecuteAndReportTest, NothingIsSentOnceTheResultFailed)
{
    RecordingBmicDevice device;
    device.answer = replying({0, 4, 0, 0, 0, 0, true});
    Core::OperationReturn result;
    // An attribute set before the call must survive the failure the call publishes.
    result.SetAttribute(Core::Attribute("ATTR_NAME_UNRELATED", Core::AttributeValue("kept")));
    IdentifyController first;
    EXPECT_FALSE(Operations::executeAndReport(first, device, result));
    Attributes afterFirst = attributeTexts(result);
    EXPECT_EQ("kept", afterFirst["ATTR_NAME_UNRELATED"]);

    device.answer = replying({19, 0, 0, 0, 0, 0, false});
    IdentifyController second;
    // The second reply would be a transport failure, but nothing is sent at all. The call returns
    // true, and the result keeps what the first failure published.
    EXPECT_TRUE(Operations::executeAndReport(second, device, result));
    EXPECT_EQ(1u, device.sends.size());
    EXPECT_EQ(afterFirst, attributeTexts(result));

    // A result built with a failure status counts as failed from the start, so the command is not
    // sent and the status stays as it was.
    Core::OperationReturn missing(Return::ATTR_VALUE_STATUS_ARGUMENT_MISSING);
    IdentifyController third;
    EXPECT_TRUE(Operations::executeAndReport(third, device, missing));
    EXPECT_EQ(1u, device.sends.size());
    EXPECT_EQ(Return::ATTR_VALUE_STATUS_ARGUMENT_MISSING, missing.GetAttributeString(Return::ATTR_NAME_STATUS));
}

// A logical drive that has lost its parent cannot forward the command: the send fails without
// any status, and the result says so instead of offering the untouched buffer as a reply.
TEST_F(ExecuteAndReportTest, ADriveWithoutParentReportsAFailure)
{
    // The drive is never added to a tree, so it has no parent to forward the command through.
    Schema::LogicalDrive drive(3, "drive-record");
    SenseLogicalDriveCommand<SenseLogicalDriveStatusTrait> status(3);
    Core::OperationReturn result;
    EXPECT_FALSE(Operations::executeAndReport(status, drive, result));
    EXPECT_EQ((Attributes{{Return::ATTR_NAME_LOW_LEVEL_STATUS, "-1"}, {Return::ATTR_NAME_STATUS, Return::ATTR_VALUE_STATUS_FAILURE}}),
              attributeTexts(result));
}
