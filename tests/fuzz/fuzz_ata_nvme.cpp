// ATA and NVMe replies: IDENTIFY DEVICE data of any length, the returned registers of the
// sanitize status, and both NVMe admin reads over a reply of any content.

#include "FuzzInput.h"

#include "commands/ATACommands.h"
#include "commands/NVMECommand.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzSupport::FuzzInput input(data, size);
    std::vector<std::uint8_t> registers = input.take(11);
    std::vector<std::uint8_t> reply = input.rest();
    decodeIdentifyDeviceData(reply.data(), static_cast<std::uint32_t>(reply.size()));

    TestSupport::RecordingAtaDevice ata;
    ata.data = reply;
    if (!registers.empty())
        std::memcpy(ata.returned, registers.data(), registers.size());
    ATAIdentify identify;
    identify.execute(ata);
    ATAGetSanitizeStatus status;
    status.execute(ata);
    status.isAborted();
    status.getProgress();
    status.getStatusFlags();
    status.getReturnedRegistersText();

    TestSupport::RecordingNvmeDevice nvme;
    nvme.data = reply;
    NVMEIdentifyController controller;
    controller.execute(nvme);
    NVMEGetLogPage log;
    log.execute(nvme);
    return 0;
}
