/*
 * Exercises BmicCommand::execute against a RecordingBmicDevice whose answer callback plays the
 * controller: which check conditions bring a retry, how many sends and pauses a retry budget
 * allows, what status execute keeps from the last attempt, how far it reads a sense buffer, and
 * that each execute starts from a clean status. A FakeClock is installed per case, so pauses are
 * counted, not waited. PlainCommand counts the encode and decode hooks, and CallerSenseCommand
 * puts its own sense buffer in the request during send.
 */
#include "commands/BmicCommand.h"
#include "common/Clock.h"
#include "tests/commands/RecordingBmicDevice.h"
#include "tests/common/RecordingStream.h"

#include <gtest/gtest.h>

#include <memory>

using namespace CommandsTest;

namespace {

// SCSI status values the answer callbacks write into the request.
const std::uint8_t CHECK_CONDITION = 0x02;
const std::uint8_t BUSY = 0x08;

// Sends its request as filled here, and counts the payload conversions of execute.
class PlainCommand : public BmicCommand {
public:
    // Gives the request an opcode; nothing else in it is filled here.
    PlainCommand() : encodes(0), decodes(0) { request.opcode = 0x11; }

    // Reads the transportOk member of the SCSIStatus base so tests can check it.
    bool transportOk() const { return SCSIStatus::transportOk; }

    int encodes;
    int decodes;

protected:
    // Only counting, so tests see how often execute calls each hook; the payload is untouched.
    void encodePayload() override { ++encodes; }
    void decodePayload() override { ++decodes; }
};

// Puts a sense buffer of its caller in the request, as a raw pass-through does.
class CallerSenseCommand : public PlainCommand {
public:
    CallerSenseCommand(std::uint8_t* sense, std::uint32_t length) : sense(sense), length(length) {}

protected:
    bool send(BMICDevice& device) override
    {
        // Runs within each attempt after execute has filled the request, so the caller's buffer
        // and length replace execute's own.
        request.sense = sense;
        request.senseLength = length;
        return PlainCommand::send(device);
    }

    std::uint8_t* sense;
    std::uint32_t length;
};

// Answers the first `count` sends with the given condition, then succeeds.
std::function<bool(BMICRequest&)> conditionFor(int count, std::uint8_t key, std::uint8_t asc)
{
    // Shared so every copy of the returned function counts on one number; with count 2, the first
    // two sends get the condition and the third succeeds.
    auto sends = std::make_shared<int>(0);
    return [=](BMICRequest& request) {
        if ((*sends)++ < count)
            return checkCondition(request, key, asc);
        request.scsiStatus = 0;
        return true;
    };
}

struct VirtualTime {
    // Member order matters: clock is built before installed, which refers to it, and installed is
    // destroyed first, so the fake is out of use before it goes.
    VirtualTime() : clock(1425737109), installed(clock) {}
    Common::FakeClock clock;
    Common::ScopedClock installed;
};

} // namespace

TEST(BmicCommandTest, RetriesOnlyUnitAttentionAndBecomingReady)
{
    struct Case {
        const char* what;
        std::uint8_t scsiStatus;
        std::uint8_t key;
        std::uint8_t asc;
        bool retried;
    };
    // In these rows a retry follows only check condition status; a busy status with unit-attention
    // sense bytes gets none.
    const Case cases[] = {
        {"unit attention", CHECK_CONDITION, 0x06, 0x29, true},
        {"not ready, becoming ready", CHECK_CONDITION, 0x02, 0x04, true},
        {"illegal request, becoming ready", CHECK_CONDITION, 0x05, 0x04, true},
        {"medium not present", CHECK_CONDITION, 0x02, 0x3A, false},
        {"invalid field in CDB", CHECK_CONDITION, 0x05, 0x24, false},
        {"busy with unit attention sense", BUSY, 0x06, 0x29, false},
    };
    for (const Case& c : cases) {
        VirtualTime time;
        RecordingBmicDevice device;
        // Every send fails with the row's sense and status, so only the retry rule decides how
        // many sends happen.
        device.answer = [&c](BMICRequest& request) {
            checkCondition(request, c.key, c.asc);
            request.scsiStatus = c.scsiStatus;
            return false;
        };
        PlainCommand command;
        // One retry: a retried row sends twice and a 2000 ms pause follows each of those sends,
        // 4000 ms in total.
        command.setRetryCount(1);
        command.execute(device);
        EXPECT_EQ(c.retried ? 2u : 1u, device.sends.size()) << c.what;
        EXPECT_EQ(c.retried ? 2000ull * 2 : 0ull, time.clock.sleptMilliseconds()) << c.what;
    }
}

// A controller that never stops reporting a unit attention costs the whole retry budget: 61 sends,
// each followed by the log line and the pause, in virtual time only.
TEST(BmicCommandTest, PersistentUnitAttentionSpendsTheWholeBudget)
{
    VirtualTime time;
    AttachedSink log(LOG_GENERAL);
    RecordingBmicDevice device;
    device.answer = [](BMICRequest& request) { return checkCondition(request, 0x06, 0x29); };

    // The default budget, left unset, gives 61 sends, with one "BMIC COMMAND RETRY" line and one
    // pause after each, the last included.
    PlainCommand command;
    EXPECT_FALSE(command.execute(device));

    EXPECT_EQ(61u, device.sends.size());
    EXPECT_EQ(61u, time.clock.sleepCount());
    EXPECT_EQ(61ull * 2000, time.clock.sleptMilliseconds());
    std::vector<std::string> lines = log->lines();
    ASSERT_EQ(61u, lines.size());
    EXPECT_NE(std::string::npos, lines[60].find("] BMIC COMMAND RETRY"));
    EXPECT_EQ(0x06, command.getSenseKey());
    EXPECT_EQ(0x29, command.getAsc());
    // Encode and decode run once per execute, however many sends.
    EXPECT_EQ(1, command.encodes);
    EXPECT_EQ(1, command.decodes);
}

TEST(BmicCommandTest, RecoversAfterTwoUnitAttentions)
{
    VirtualTime time;
    RecordingBmicDevice device;
    // Two unit attentions, then success: three sends but two pauses, since no pause follows the
    // successful send; status and sense then come from that success.
    device.answer = conditionFor(2, 0x06, 0x29);

    PlainCommand command;
    EXPECT_TRUE(command.execute(device));
    EXPECT_EQ(3u, device.sends.size());
    EXPECT_EQ(2u, time.clock.sleepCount());
    EXPECT_EQ(0, command.getScsiStatus());
    EXPECT_EQ(0, command.getSenseKey());
}

TEST(BmicCommandTest, NoRetryCountMeansOneSendWithoutPause)
{
    VirtualTime time;
    AttachedSink log(LOG_GENERAL);
    RecordingBmicDevice device;
    device.answer = [](BMICRequest& request) { return checkCondition(request, 0x02, 0x04); };

    PlainCommand command;
    // With zero retries a retryable condition ends after one send, with no pause and no log line,
    // and its status and sense are kept.
    command.setRetryCount(0);
    EXPECT_FALSE(command.execute(device));
    EXPECT_EQ(1u, device.sends.size());
    EXPECT_EQ(0u, time.clock.sleepCount());
    EXPECT_TRUE(log->text().empty());
    EXPECT_EQ(CHECK_CONDITION, command.getScsiStatus());
    EXPECT_EQ(0x02, command.getSenseKey());
    EXPECT_EQ(0x04, command.getAsc());
}

// What execute makes of the request the last attempt left.
TEST(BmicCommandTest, StatusFollowsTheLastRequest)
{
    struct Case {
        const char* what;
        std::uint32_t lowLevel;
        std::uint16_t command;
        std::uint8_t scsi;
        bool sendResult;
        bool transportOk;
        std::int32_t lowLevelKept;
        std::uint16_t commandKept;
        bool executed;
    };
    // The rows show execute's rule: low-level status 19 clears transportOk and fails; with a sound
    // transport, command status 2 or 3 counts as executed even when send returned false, while
    // status 4 and check condition fail even when send returned true.
    const Case cases[] = {
        {"transport failure", 19, 0, 0, false, false, 19, 0, false},
        {"no status, send succeeded", 0, 0, 0, true, true, 0, 0, true},
        {"no status, send failed", 0, 0, 0, false, true, 0, 0, false},
        {"data underrun", 0, 2, 2, false, true, 0, 2, true},
        {"data overrun", 0, 3, 0, false, true, 0, 3, true},
        {"invalid command", 0, 4, 0, true, true, 0, 4, false},
        {"check condition", 0, 0, 2, true, true, 0, 0, false},
    };
    for (const Case& c : cases) {
        VirtualTime time;
        RecordingBmicDevice device;
        device.answer = [&c](BMICRequest& request) {
            request.lowLevelStatus = c.lowLevel;
            request.commandStatus = c.command;
            request.scsiStatus = c.scsi;
            return c.sendResult;
        };
        PlainCommand command;
        EXPECT_EQ(c.executed, command.execute(device)) << c.what;
        EXPECT_EQ(c.transportOk, command.transportOk()) << c.what;
        EXPECT_EQ(c.lowLevelKept, command.getLowLevelStatus()) << c.what;
        EXPECT_EQ(c.commandKept, command.getCommandStatus()) << c.what;
        // Decode runs once even when execute fails.
        EXPECT_EQ(1, command.decodes) << c.what;
    }
}

// Sense bytes are read only where the sense buffer in the request holds them: a short buffer of a
// caller is neither read past its end nor taken for a retryable condition.
TEST(BmicCommandTest, ShortSenseBuffersAreReadWithinTheirLength)
{
    struct Case {
        const char* what;
        std::uint32_t length;
        std::uint8_t key;
        std::uint8_t asc;
        std::size_t sends;
    };
    // One byte holds no key; 8 bytes reach the key at byte 2 but not the code at byte 12, so 0x06
    // is read with no retry; 13 bytes reach byte 12, giving 0x29 and one retry.
    const Case cases[] = {
        {"no sense", 0, 0x00, 0x00, 1},
        {"one byte", 1, 0x00, 0x00, 1},
        {"key only", 8, 0x06, 0x00, 1},
        {"key and additional sense code", 13, 0x06, 0x29, 2},
    };
    for (const Case& c : cases) {
        VirtualTime time;
        // Heap storage of the exact length, so that a read past it is caught.
        std::unique_ptr<std::uint8_t[]> sense(new std::uint8_t[c.length + 1]());
        RecordingBmicDevice device;
        device.answer = [&c](BMICRequest& request) {
            request.scsiStatus = CHECK_CONDITION;
            std::uint8_t full[14] = {0x70, 0, 0x06, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x29, 0x00};
            if (request.sense != nullptr)
                std::memcpy(request.sense, full, c.length < sizeof full ? c.length : sizeof full);
            return false;
        };
        // Length 0 passes a null buffer, as a caller without one would.
        CallerSenseCommand command(c.length == 0 ? nullptr : sense.get(), c.length);
        command.setRetryCount(1);
        EXPECT_FALSE(command.execute(device)) << c.what;
        EXPECT_EQ(c.sends, device.sends.size()) << c.what;
        EXPECT_EQ(c.key, command.getSenseKey()) << c.what;
        EXPECT_EQ(c.asc, command.getAsc()) << c.what;
    }
}

// The sense buffer of execute is gone once it returns; the request keeps no pointer to it.
TEST(BmicCommandTest, RequestKeepsNoSensePointerAfterExecute)
{
    RecordingBmicDevice device;
    PlainCommand command;
    command.setTimeout(60);
    command.execute(device);
    // During the send the request held execute's buffer of SENSE_BUFFER_LENGTH and the timeout;
    // afterwards getRequest shows the sense pointer and length cleared.
    EXPECT_EQ(BmicCommand::SENSE_BUFFER_LENGTH, device.sends[0].request.senseLength);
    EXPECT_NE(nullptr, device.sends[0].request.sense);
    EXPECT_EQ(60u, device.sends[0].request.timeout);
    EXPECT_EQ(nullptr, command.getRequest().sense);
    EXPECT_EQ(0u, command.getRequest().senseLength);
}

// Executing the same command again leaves nothing of the earlier outcome.
TEST(BmicCommandTest, ExecuteResetsTheStatus)
{
    RecordingBmicDevice device;
    // The first run fails with low-level status 5 and the second succeeds with 0; the later checks
    // show nothing of the first outcome carried over.
    device.answer = [](BMICRequest& request) {
        request.lowLevelStatus = 5;
        return false;
    };
    PlainCommand command;
    EXPECT_FALSE(command.execute(device));
    device.answer = [](BMICRequest& request) {
        request.lowLevelStatus = 0;
        return true;
    };
    EXPECT_TRUE(command.execute(device));
    EXPECT_TRUE(command.transportOk());
    EXPECT_EQ(0, command.getLowLevelStatus());
}
