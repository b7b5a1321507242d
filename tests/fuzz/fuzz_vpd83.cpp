// Device identification pages: the descriptor walk over exactly the bytes given, and both page
// commands over a reply of any content.

#include "FuzzInput.h"

#include "commands/Designators.h"
#include "commands/InquiryCommands.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> page(data, data + size);
    Common::list<DesignationDescriptor> descriptors;
    decodeDesignators(page.data(), static_cast<std::uint32_t>(page.size()), 8, descriptors);

    TestSupport::RecordingScsiDevice device;
    device.script(TestSupport::replyWithData(page));
    device.script(TestSupport::replyWithData(page));
    VPDPage83 list;
    list.execute(device);
    std::uint8_t identifier[VolumeIdentification::RECORD_LENGTH] = {};
    VolumeIdentification volume(identifier);
    volume.execute(device);
    return 0;
}
