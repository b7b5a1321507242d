// Sense data of any length: the fixed-format reading over exactly the bytes given, the execute
// rule with a status byte from the input, and the write-buffer retry rule reading the same sense.

#include "FuzzInput.h"

#include "commands/InquiryCommands.h"
#include "commands/SenseData.h"
#include "commands/WriteBuffer.h"
#include "common/Clock.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzSupport::FuzzInput input(data, size);
    std::uint8_t status = input.byte();
    std::uint16_t commandStatus = input.byte();
    std::vector<std::uint8_t> sense = input.rest();
    readFixedSense(sense.data(), static_cast<std::uint32_t>(sense.size()));

    TestSupport::ScriptedReply reply = TestSupport::checkCondition(sense, status);
    reply.commandStatus = commandStatus;
    TestSupport::RecordingScsiDevice device;
    device.script(reply);
    std::uint8_t page[255];
    VPDPage80 read(page);
    read.execute(device);

    // A sense that keeps asking for retries must still end, and without real waits. (A full task
    // set is retried 12,000 times; it costs the fuzzer much time and reads no sense.)
    if (status == 0x28)
        return 0;
    Common::FakeClock clock;
    Common::ScopedClock installed(clock);
    device.otherwise = reply;
    std::uint8_t image[512] = {};
    FlashSESFirmware flash(5, image, sizeof image, sizeof image, 0);
    flash.execute(device);
    return 0;
}
