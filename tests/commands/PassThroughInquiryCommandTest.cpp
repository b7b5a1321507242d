#include "RecordingBmicDevice.h"

#include "commands/BmicTraits.h"
#include "commands/ControllerCommand.h"

#include <gtest/gtest.h>

#include <cstdint>

// The special inquiry of one device behind a controller: its addressing and its reply size,
// which it takes from the controller's record or sets to 802, never probing the reply.

using CommandsTest::RecordingBmicDevice;

namespace {

typedef SensePhysicalDriveCommand<PassThroughSpecialInquiryTrait, false> SpecialInquiry;

const unsigned char OPCODE = 0x92;

} // namespace

TEST(PassThroughSpecialInquiry, ReplySizeIsTheRememberedOneOr802)
{
    const struct {
        std::uint32_t remembered;
        std::uint32_t sent;
    } cases[] = {{0, 802}, {1024, 1024}};
    for (const auto& c : cases) {
        RecordingBmicDevice controller;
        if (c.remembered != 0)
            controller.setTransferSize(OPCODE, c.remembered);
        SpecialInquiry command(3);
        EXPECT_TRUE(command.execute(controller));
        ASSERT_EQ(1u, controller.sends.size()) << "no size probe";
        EXPECT_EQ(c.sent, controller.sends[0].request.dataLength);
        EXPECT_EQ(c.sent, controller.getTransferSize(OPCODE));
        EXPECT_EQ(c.sent, command.getPayload().byteSize());
    }
}

TEST(PassThroughSpecialInquiry, DriveNumberTravelsInTheTargetsTopByteAndTheIndexHighByte)
{
    RecordingBmicDevice controller;
    SpecialInquiry command(0x0123);
    command.execute(controller);
    ASSERT_EQ(1u, controller.sends.size());
    EXPECT_EQ(0x23000000u, controller.sends[0].request.target);
    EXPECT_EQ(0x0100u, controller.sends[0].request.index);
    EXPECT_EQ(OPCODE, controller.sends[0].request.opcode);
}

// The three inquiries' own statuses are the device's: a failed inquiry inside a completed
// command is still a completed command.
TEST(PassThroughSpecialInquiry, FailedInquiriesInsideACompletedCommandAreASuccess)
{
    RecordingBmicDevice controller;
    controller.answer = [](Interface::SysMod::Command::BMICRequest& request) {
        std::uint8_t* reply = static_cast<std::uint8_t*>(request.data);
        reply[5] = 0x02;   // bInquirySCSIStatus: CHECK CONDITION
        reply[271] = 0x02; // bDeviceInformationPageSCSIStatus
        reply[537] = 0x02; // bTorvexInquiryPageSCSIStatus
        return true;
    };
    SpecialInquiry command(1);
    EXPECT_TRUE(command.execute(controller));
    EXPECT_EQ(0x02, command.getPayload()->bInquirySCSIStatus);
}
