// MODE SENSE(10) replies: the page walk over exactly the bytes given, and the command over a
// reply of any content in its 64,512-byte buffer.

#include "FuzzInput.h"

#include "commands/ModePages.h"
#include "commands/ModeSense10.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> reply(data, data + size);
    std::string header;
    Common::map<unsigned char, std::string> pages;
    decodeModePages(reply.data(), static_cast<std::uint32_t>(reply.size()), header, pages);

    TestSupport::RecordingScsiDevice device;
    device.script(TestSupport::replyWithData(reply));
    ModeSense10 command;
    command.execute(device);
    return 0;
}
