// S-record firmware text of any content: the batch scan over exactly the bytes given, and the
// enclosure flash that sends it.

#include "FuzzInput.h"

#include "commands/SRecordText.h"
#include "commands/WriteBuffer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> text(data, data + size);
    std::uint32_t length = static_cast<std::uint32_t>(text.size());
    std::uint32_t offset = leadingLineEnd(text.data(), length);
    while (offset < length) {
        SRecordBatch batch = nextSRecordBatch(text.data() + offset, length - offset, 64);
        if (batch.malformed || batch.finished || batch.length == 0)
            break;
        offset += batch.length;
    }

    TestSupport::RecordingScsiDevice device;
    FlashSESFirmware flash(0x10E, text.data(), length, 512, 0);
    flash.execute(device);
    return 0;
}
