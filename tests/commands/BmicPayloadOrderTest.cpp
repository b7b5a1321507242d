/*
 * Checks byte-order handling in BMIC leaf commands against a recording device whose answer
 * callback fills each request's buffer. With a simulated big-endian host, a sense command's reply
 * field is swapped into host order, a trait without a field list is left as received, and a set
 * command's payload is swapped once on its way out. Each case runs execute and then inspects
 * either the command's payload or the sends the device recorded.
 */
#include "commands/BmicLeafCommands.h"
#include "commands/BmicTraits.h"
#include "commands/ControllerCommand.h"
#include "tests/commands/RecordingBmicDevice.h"

#include <gtest/gtest.h>

#include <cstddef>

using namespace CommandsTest;

namespace {

// Lets a little-endian machine run the conversions a big-endian host makes.
struct BigEndianHost {
    // Set here and cleared in the destructor, so the simulation ends with the enclosing scope even
    // when an assertion returns from the test early.
    BigEndianHost() { Common::simulateBigEndianHost = true; }
    ~BigEndianHost() { Common::simulateBigEndianHost = false; }
};

// Byte offset of the queue-depth member in the controller parameters; the tests write and read two
// bytes there.
const std::size_t QUEUE_DEPTH = offsetof(_CONTROLLER_PARAMETERS, wQueueDepth);

// Returns an answer that copies bytes into the request buffer at offset only when they fit within
// dataLength, and reports success either way, so a buffer that is too short leaves the reply
// unchanged instead of failing the command.
std::function<bool(BMICRequest&)> writing(std::size_t offset, std::vector<std::uint8_t> bytes)
{
    return [offset, bytes](BMICRequest& request) {
        if (offset + bytes.size() <= request.dataLength)
            std::memcpy(static_cast<std::uint8_t*>(request.data) + offset, bytes.data(), bytes.size());
        return true;
    };
}

template <class Command>
std::vector<std::uint8_t> bytesAt(Command& command, std::size_t offset, std::size_t count)
{
    // No bounds check here: callers pass an offset and count inside the payload they set up.
    const std::uint8_t* payload = reinterpret_cast<const std::uint8_t*>(command.getPayload().get());
    return std::vector<std::uint8_t>(payload + offset, payload + offset + count);
}

} // namespace

// A sense command turns its reply into host order; a trait without a field list leaves it.
TEST(BmicPayloadOrderTest, SenseCommandsConvertTheirReplyToHostOrder)
{
    BigEndianHost host;
    RecordingBmicDevice device;
    // The device writes 12 34 at the queue depth, and after execute the payload must hold 34 12.
    device.answer = writing(QUEUE_DEPTH, {0x12, 0x34});
    SenseControllerCommand<SenseControllerParametersTrait> parameters;
    parameters.execute(device);
    EXPECT_EQ((std::vector<std::uint8_t>{0x34, 0x12}), bytesAt(parameters, QUEUE_DEPTH, 2));

    device.answer = writing(0, {0x12, 0x34});
    // The same bytes at offset 0 must come back untouched for this trait.
    SenseControllerCommand<SenseKeyRecordsTrait> keys;
    keys.execute(device);
    EXPECT_EQ((std::vector<std::uint8_t>{0x12, 0x34}), bytesAt(keys, 0, 2));
}

// A set command sends its payload in the controller's order, converted once even when retried.
TEST(BmicPayloadOrderTest, SetCommandsSendTheControllerOrder)
{
    BigEndianHost host;
    RecordingBmicDevice device;
    SetControllerCommand<SetControllerParametersTrait> parameters;
    // The bytes are written straight into the payload before execute; the single recorded send
    // must carry them swapped.
    std::uint8_t* payload = reinterpret_cast<std::uint8_t*>(parameters.getPayload().get());
    payload[QUEUE_DEPTH] = 0x12;
    payload[QUEUE_DEPTH + 1] = 0x34;
    parameters.execute(device);
    ASSERT_EQ(1u, device.sends.size());
    EXPECT_EQ(0x34, device.sends[0].data[QUEUE_DEPTH]);
    EXPECT_EQ(0x12, device.sends[0].data[QUEUE_DEPTH + 1]);
}

// Whether a sample's records carry their own positions is bit 10 of the sample flags.
TEST(BmicPayloadOrderTest, SampleLayoutFollowsTheRecordOffsetsFlag)
{
    struct Case {
        const char* what;
        std::uint32_t flags;
        std::uint32_t volumeOffset;
    };
    const Case cases[] = {
        {"records give their positions", SamplePMSData::SAMPLE, 200},
        {"fixed positions", 0x0800, 88},
    };
    for (const Case& c : cases) {
        RecordingBmicDevice device(2, 4);
        // Every case gets the same record, stating volume data at 200; only the flags passed to
        // the sample differ, and they decide whether 200 or the fixed 88 is used.
        device.answer = [](BMICRequest& request) {
            _PMS_RECORD reply = {};
            reply.dwStructureVersion = 105;
            reply.dwOffsetToVolumeData = 200;
            reply.dwOffsetToPhysicalData = 4000;
            std::memcpy(request.data, &reply, sizeof reply);
            return true;
        };
        SamplePMSData sample(c.flags, PMSSampleLayout());
        EXPECT_TRUE(sample.execute(device)) << c.what;
        EXPECT_EQ(c.volumeOffset, sample.getLayout().volumeDataOffset) << c.what;
    }
}
