/*
 * Tests how ScsiCommand::execute turns a completed request into its result and status getters,
 * using a RecordingScsiDevice that plays back scripted replies and records each request sent.
 * Later tests cover the ByteOrder helpers, the conversion of marked read-buffer images, and the
 * SMP and logical I/O commands. The byte-order and image tests share the global
 * Common::simulateBigEndianHost flag. The byte-order test sets that flag for each case and turns
 * it off again at its end.
 */
#include "RecordingDevices.h"

#include "commands/BigEndian.h"
#include "commands/InquiryCommands.h"
#include "commands/ReadBufferImage.h"
#include "commands/SCSIATAPassThrough.h"
#include "commands/ScsiCommand.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

using TestSupport::RecordingScsiDevice;
using TestSupport::ScriptedReply;

namespace {

// Fixed-format sense: ILLEGAL REQUEST, INVALID FIELD IN CDB.
const std::vector<std::uint8_t> ILLEGAL_REQUEST = {0x70, 0x00, 0x05, 0x00, 0x00, 0x00, 0x00, 0x0A, 0x00, 0x00,
                                                   0x00, 0x00, 0x24, 0x00, 0x00, 0xC0, 0x00, 0x01};

// A command whose send reports what its test wants, whatever the transport says.
class ScriptedSend : public ScsiCommand {
public:
    // The verdict is what send reports, so a case can make the decoder accept or refuse a reply
    // independently of what the transport recorded.
    explicit ScriptedSend(bool verdict) : m_verdict(verdict) {}
    bool send(SCSIDevice& device) override
    {
        // The base send still runs first, so the request reaches the device and the transport and
        // status fields are filled before the scripted verdict replaces the result.
        ScsiCommand::send(device);
        return m_verdict;
    }
    // Reads the inherited SCSIStatus::transportOk so the table can check it from outside the
    // command.
    bool transportOk() const { return SCSIStatus::transportOk; }

private:
    bool m_verdict;
};

// One table row: the scripted reply and send verdict go in, then come the expected execute result
// and the value each status getter should report afterwards.
struct ExecuteCase {
    const char* name;
    bool sendVerdict;
    ScriptedReply reply;
    bool result;
    bool transportOk;
    std::int32_t lowLevelStatus;
    std::uint16_t commandStatus;
    std::uint8_t scsiStatus;
    std::uint8_t senseKey;
    std::uint8_t asc;
};

// Builds a reply that reached the device and completed with the given command status, SCSI status
// and sense bytes, leaving every other field at its default.
ScriptedReply completion(std::uint16_t commandStatus, std::uint8_t scsiStatus, std::vector<std::uint8_t> sense)
{
    ScriptedReply reply;
    reply.commandStatus = commandStatus;
    reply.scsiStatus = scsiStatus;
    reply.sense = sense;
    return reply;
}

// The reply is marked undelivered but still carries a check-condition status and ILLEGAL_REQUEST
// sense, so the case shows that none of these is reported once the transport has failed.
ScriptedReply transportFailure(std::uint32_t code)
{
    ScriptedReply reply;
    reply.lowLevelStatus = code;
    reply.delivered = false;
    reply.sense = ILLEGAL_REQUEST;
    reply.scsiStatus = 0x02;
    return reply;
}

} // namespace

TEST(ScsiCommandTest, ExecuteJudgesTheCompletedRequest)
{
    // A refused send still counts as success when the command status is 2 or 3, and the
    // check-condition sense of case 3 is still decoded. With status 0x02 the result is false even
    // though send approved it. A single sense byte is too short to give a key or ASC. Command
    // status 0x7F00 fails on its own. A transport failure reports only low-level status 19.
    const ExecuteCase cases[] = {
        {"clean", true, ScriptedReply(), true, true, 0, 0, 0, 0, 0},
        {"decoder refused a clean reply", false, ScriptedReply(), false, true, 0, 0, 0, 0, 0},
        {"underrun with check condition", false, completion(3, 0x02, ILLEGAL_REQUEST), true, true, 0, 3, 2, 5, 0x24},
        {"data underrun", false, completion(2, 0, {}), true, true, 0, 2, 0, 0, 0},
        {"check condition", true, completion(0, 0x02, ILLEGAL_REQUEST), false, true, 0, 0, 2, 5, 0x24},
        {"sense of one byte is ignored", true, completion(0, 0x02, {0x70}), false, true, 0, 0, 2, 0, 0},
        {"invalid address", true, completion(0x7F00, 0, {}), false, true, 0, 0x7F00, 0, 0, 0},
        {"transport failure", true, transportFailure(19), false, false, 19, 0, 0, 0, 0},
    };
    for (const ExecuteCase& c : cases) {
        // Each case gets its own device and command, so no status can carry over from the previous
        // row.
        RecordingScsiDevice device;
        device.script(c.reply);
        ScriptedSend command(c.sendVerdict);
        EXPECT_EQ(c.result, command.execute(device)) << c.name;
        EXPECT_EQ(c.transportOk, command.transportOk()) << c.name;
        EXPECT_EQ(c.lowLevelStatus, command.getLowLevelStatus()) << c.name;
        EXPECT_EQ(c.commandStatus, command.getCommandStatus()) << c.name;
        EXPECT_EQ(c.scsiStatus, command.getScsiStatus()) << c.name;
        EXPECT_EQ(c.senseKey, command.getSenseKey()) << c.name;
        EXPECT_EQ(c.asc, command.getAsc()) << c.name;
    }
}

// Only the first execute meets the scripted check condition. The second is expected to succeed and
// report zero status, sense key and ASC, so a failure's fields must be reset at the start of every
// execute.
TEST(ScsiCommandTest, ASecondExecuteKeepsNothingOfTheFirstFailure)
{
    RecordingScsiDevice device;
    device.script(completion(0, 0x02, ILLEGAL_REQUEST));
    std::uint8_t buffer[96] = {};
    SCSIIdentify command(buffer, sizeof buffer);
    EXPECT_FALSE(command.execute(device));
    EXPECT_TRUE(command.execute(device));
    EXPECT_EQ(0, command.getScsiStatus());
    EXPECT_EQ(0, command.getSenseKey());
    EXPECT_EQ(0, command.getAsc());
}

// The timeout set before execute must appear on the first recorded request. Afterwards the request
// must hold no sense pointer or length, so nothing refers to a sense buffer that existed only
// during execute.
TEST(ScsiCommandTest, TimeoutReachesEveryRequestAndTheSenseBufferDoesNotOutliveExecute)
{
    RecordingScsiDevice device;
    std::uint8_t buffer[96] = {};
    SCSIIdentify command(buffer, sizeof buffer);
    command.setTimeout(15);
    command.execute(device);
    EXPECT_EQ(15u, device.sent[0].timeout);
    EXPECT_EQ(nullptr, command.getRequest().sense);
    EXPECT_EQ(0u, command.getRequest().senseLength);
}

namespace {

// A pass-through that hands the device the caller's short sense buffer.
class ShortSensePassThrough : public SCSIATAPassThrough {
public:
    // No data buffer is given (null, length 0), and only the caller's sense buffer and its length
    // reach the base class.
    ShortSensePassThrough(void* sense, std::uint16_t length) : SCSIATAPassThrough(nullptr, 0, sense, length) {}

protected:
    // Only request.direction is set; the CDB bytes are left as they are.
    void buildCommand(std::uint8_t*, Interface::SysMod::Command::SCSIRequest& request) override
    {
        request.direction = 5;
    }
};

} // namespace

// The caller's sense buffer is only 8 bytes; the fixed-format fields beyond it must read as 0
// rather than from past its end (ASan watches the heap buffer).
TEST(ScsiCommandTest, SenseFieldsBeyondAShortCallerBufferReadAsZero)
{
    // The buffer is exactly eight bytes, zero-initialised, and on the heap, so any read past its
    // end lands outside the allocation.
    std::unique_ptr<std::uint8_t[]> sense(new std::uint8_t[8]());
    RecordingScsiDevice device;
    device.script(completion(0, 0x02, ILLEGAL_REQUEST));
    ShortSensePassThrough command(sense.get(), 8);
    EXPECT_FALSE(command.execute(device));
    // The sense key lies within the first eight bytes of fixed-format sense and reads as 5. The
    // ASC lies beyond them, so it must read as 0 instead of coming from the reply.
    EXPECT_EQ(5, command.getSenseKey());
    EXPECT_EQ(0, command.getAsc());
    // The device's sense did reach the caller's buffer: its first byte is the 0x70 response code.
    EXPECT_EQ(0x70, sense[0]);
}

TEST(ByteOrderTest, BigEndianConversionsFollowTheHost)
{
    struct Case {
        bool bigEndianHost;
        std::uint32_t converted;
    };
    // On a little-endian host, 0x12345678 converts to 0x78563412 in both directions. On a
    // big-endian host it is unchanged.
    const Case cases[] = {{false, 0x78563412u}, {true, 0x12345678u}};
    for (const Case& c : cases) {
        Common::simulateBigEndianHost = c.bigEndianHost;
        EXPECT_EQ(c.converted, ByteOrder::toBigEndian32(0x12345678u)) << c.bigEndianHost;
        EXPECT_EQ(c.converted, ByteOrder::fromBigEndian32(0x12345678u)) << c.bigEndianHost;
        std::uint8_t stored[2] = {};
        // 258 is 0x0102, so the stored bytes must be 01 then 02 whatever the host order.
        ByteOrder::writeBigEndian16(stored, 258);
        EXPECT_EQ(0x01, stored[0]) << c.bigEndianHost;
        EXPECT_EQ(0x02, stored[1]) << c.bigEndianHost;
        std::uint32_t read = 0;
        const std::uint8_t bytes[4] = {0x12, 0x34, 0x56, 0x78};
        // Reading big-endian bytes 12 34 56 78 gives 0x12345678 under both simulated hosts.
        ByteOrder::readBigEndian32(bytes, read);
        EXPECT_EQ(0x12345678u, read) << c.bigEndianHost;
    }
    // Turns the global flag off again so later tests do not run under a simulated big-endian host.
    Common::simulateBigEndianHost = false;
}

namespace {

// A marked image: first word (big-endian) `first`, then the marker, then ascending words.
std::vector<std::uint8_t> markedImage(std::uint32_t first, std::uint32_t length)
{
    // The image starts zeroed, so any tail shorter than a word stays zero (for example, the last
    // two bytes of a 2050-byte image).
    std::vector<std::uint8_t> image(length, 0);
    ByteOrder::writeBigEndian32(image.data(), first);
    const std::uint8_t marker[4] = {0xA5, 0xA5, 0x5A, 0x5A};
    std::memcpy(image.data() + 4, marker, 4);
    // Each word from offset 8 holds its own offset in big-endian order, so a word's position tells
    // whether it was converted.
    for (std::uint32_t offset = 8; offset + 4 <= length; offset += 4)
        ByteOrder::writeBigEndian32(image.data() + offset, offset);
    return image;
}

} // namespace

TEST(ReadBufferImageTest, MarkedImagesTurnToHostOrderAsFarAsTheirFirstWordSays)
{
    struct Case {
        std::uint32_t first;
        std::uint32_t length;
        std::uint32_t convertedBytes;
    };
    // With first word 1, all 2048 bytes are converted, but with 2 only the first 1024 are. First
    // word 0 on a 2050-byte image converts 2048 bytes (whole words only), and 7 on a 600-byte
    // image converts all 600.
    const Case cases[] = {{2, 2048, 1024}, {1, 2048, 2048}, {0, 2050, 2048}, {7, 600, 600}};
    for (const Case& c : cases) {
        std::vector<std::uint8_t> image = markedImage(c.first, c.length);
        convertMarkedImage(image.data(), c.length);
        // The first word itself is converted, so it now reads as `first` in host order.
        EXPECT_EQ(c.first, ByteOrder::readHost32(image.data())) << c.first;
        for (std::uint32_t offset = 8; offset + 4 <= c.length; offset += 4) {
            // Words below convertedBytes must read as their offset in host order. Words beyond
            // still hold big-endian bytes, which read in host order as toBigEndian32(offset) on
            // either host.
            std::uint32_t expected = offset < c.convertedBytes ? offset : ByteOrder::toBigEndian32(offset);
            ASSERT_EQ(expected, ByteOrder::readHost32(image.data() + offset)) << c.first << " at " << offset;
        }
    }
}

TEST(ReadBufferImageTest, ImagesWithoutTheWholeMarkerStayAsTheyCame)
{
    std::vector<std::uint8_t> unmarked = markedImage(1, 64);
    // Clearing byte 7 breaks the last marker byte, so the image counts as unmarked and must come
    // back byte for byte unchanged.
    unmarked[7] = 0x00;
    std::vector<std::uint8_t> before = unmarked;
    convertMarkedImage(unmarked.data(), 64);
    EXPECT_EQ(before, unmarked);

    // Seven bytes cannot hold the marker: nothing is read past them.
    std::unique_ptr<std::uint8_t[]> shortReply(new std::uint8_t[7]{0, 0, 0, 1, 0xA5, 0xA5, 0x5A});
    // The marker occupies bytes 4 to 7, so a 7-byte reply cannot hold it, and no byte past the
    // heap allocation may be read.
    EXPECT_FALSE(hasBigEndianImageMarker(shortReply.get(), 7));
    convertMarkedImage(shortReply.get(), 7);
    // The first word's low byte is still 1, which shows the reply was not byte-swapped.
    EXPECT_EQ(1, shortReply[3]);
}

// SMP execute succeeds on a clean reply and fails on a nonzero low-level status. It also fails on
// an undelivered reply even when the low-level status is 0.
TEST(TransportCommandTest, SmpAndLogicalIOReportTransportErrors)
{
    RecordingScsiDevice expander;
    SMPCommand smp;
    smp.getRequest().function = 0x10;
    EXPECT_TRUE(smp.execute(expander));
    expander.smpReply.lowLevelStatus = 5;
    EXPECT_FALSE(smp.execute(expander));
    expander.smpReply.lowLevelStatus = 0;
    expander.smpReply.delivered = false;
    EXPECT_FALSE(smp.execute(expander));

    TestSupport::RecordingLogicalIODevice drive;
    std::uint8_t block[512] = {};
    LogicalIOCommand write(true, block, sizeof block, 1, 0);
    LogicalIOCommand read(false, block, sizeof block, 1, 0);
    // The constructor's first argument selects the direction: true (write) gives 2 and false
    // (read) gives 0.
    EXPECT_EQ(2u, write.getRequest().direction);
    EXPECT_EQ(0u, read.getRequest().direction);
    drive.lowLevelStatus = 5;
    // A failing device status is copied into the request.
    EXPECT_FALSE(read.execute(drive));
    EXPECT_EQ(5u, read.getRequest().lowLevelStatus);
    drive.lowLevelStatus = 0;
    EXPECT_TRUE(read.execute(drive));
    // The successful execute overwrites the earlier low-level status 5 with 0 instead of keeping
    // it.
    EXPECT_EQ(0u, read.getRequest().lowLevelStatus);
}
