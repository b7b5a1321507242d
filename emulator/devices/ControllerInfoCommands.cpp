#include "emulator/devices/BmicTable.h"
#include "emulator/devices/ControllerInfoReplies.h"
#include "emulator/devices/EmuController.h"

namespace Emu {

namespace {

// 0xC1 with index low byte 1 reads a page of the logical-unit cache: the page in the upper half
// of the target. Page 3 is the controller-wide memory of the cache; the per-volume pages are not
// answered here.
const uint32_t CACHE_RAM_INFO_PAGE = 3;

bool cacheCommand(EmuController& controller, const BmicCall& call, ScsiReply& reply)
{
    if ((call.fields.index & 0xFF) == 0)
        return senseReply(call, reply, cacheConfigStatusReply(controller.model()).bytes());
    if ((call.fields.target >> 16) == CACHE_RAM_INFO_PAGE)
        return senseReply(call, reply, cacheRamInfoReply(controller.model()).bytes());
    return false;
}

template <BmicReply (*Build)(const ControllerModel&)>
bool answer(EmuController& controller, const BmicCall& call, ScsiReply& reply)
{
    return senseReply(call, reply, Build(controller.model()).bytes());
}

} // namespace

void addControllerInfoCommands(BmicTable& table)
{
    table.on(0x59, answer<expansionAbilityReply>);
    table.on(0x70, answer<surfaceStatusReply>);
    table.on(0x72, answer<mnpStatusReply>);
    table.on(0xC1, cacheCommand);
    table.on(0xED, answer<totalBoardPowerReply>);
    table.on(0xEE, answer<powerModeReply>);
    // The encryption sense pages: the page number is the target.
    table.on(0x1E, [](EmuController& controller, const BmicCall& call, ScsiReply& reply) {
        std::vector<uint8_t> bytes;
        return encryptionPageReply(controller.model(), call.fields.target, bytes) && senseReply(call, reply, bytes);
    });
}

} // namespace Emu
