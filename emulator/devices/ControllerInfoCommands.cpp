#include "emulator/devices/BmicTable.h"
#include "emulator/devices/ControllerInfoReplies.h"
#include "emulator/devices/EmuController.h"

namespace Emu {

namespace {

// 0xC1 with index low byte 1 reads a page of the logical-unit cache: the page in the upper half
// of the target. Page 3 is the controller-wide memory of the cache; the per-volume pages are not
// answered here, nor page 0 of the cache status (the diagnostic pages answer it).
const uint32_t LU_CACHE_INDEX = 1;
const uint32_t CACHE_RAM_INFO_PAGE = 3;

bool cacheRamInfo(EmuController& controller, const BmicCall& call, ScsiReply& reply)
{
    return (call.fields.index & 0xFF) == LU_CACHE_INDEX && (call.fields.target >> 16) == CACHE_RAM_INFO_PAGE &&
           senseReply(call, reply, cacheRamInfoReply(controller.model()).bytes());
}

} // namespace

void addControllerInfoCommands(BmicTable& table)
{
    table.on(0xC1, cacheRamInfo);
    table.on(0xED, [](EmuController& controller, const BmicCall& call, ScsiReply& reply) {
        return senseReply(call, reply, totalBoardPowerReply(controller.model()).bytes());
    });
    // The encryption sense pages: the page number is the target.
    table.on(0x1E, [](EmuController& controller, const BmicCall& call, ScsiReply& reply) {
        std::vector<uint8_t> bytes;
        return encryptionPageReply(controller.model(), call.fields.target, bytes) && senseReply(call, reply, bytes);
    });
}

} // namespace Emu
