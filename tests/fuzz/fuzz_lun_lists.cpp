// Controller LUN lists: a first reply of up to 8 bytes and a second of the rest, for each of the
// three report forms, and the entry count over exactly the bytes given.

#include "FuzzInput.h"

#include "commands/LunReports.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzSupport::FuzzInput input(data, size);
    std::uint8_t form = input.byte();
    std::vector<std::uint8_t> first = input.take(8);
    std::vector<std::uint8_t> second = input.rest();
    lunListEntries(second.data(), static_cast<std::uint32_t>(second.size()), 8);
    lunListEntries(second.data(), static_cast<std::uint32_t>(second.size()), 24);

    TestSupport::RecordingScsiDevice device;
    FuzzSupport::scriptReplies(device, {first, second});
    switch (form % 3) {
    case 0: {
        ReportLogicalLuns command;
        command.execute(device);
        break;
    }
    case 1: {
        ReportLogicalLunsEx command;
        command.execute(device);
        break;
    }
    default: {
        ReportPhysicalLunsType2 command;
        command.execute(device);
        break;
    }
    }
    return 0;
}
