#include "common/Clock.h"
#include "emulator/devices/BmicTable.h"
#include "emulator/devices/EmuController.h"

namespace Emu {

namespace {

const uint16_t REFUSED = 4;

} // namespace

// SET MAINTENANCE changes the record that later reads show; a record too short for the
// controller's drive entries is refused.
void addMaintenanceCommands(BmicTable& table)
{
    table.on(0x17, [](EmuController& c, const BmicCall& call, ScsiReply& reply) {
        return senseReply(call, reply, c.maintenance().record(Common::Clock::current().now()));
    });
    table.on(0x16, [](EmuController& c, const BmicCall& call, ScsiReply& reply) {
        if (!call.fields.write)
            return false;
        reply.status = 0;
        reply.commandStatus = c.maintenance().set(call.request.dataOut, Common::Clock::current().now()) ? 0 : REFUSED;
        return true;
    });
}

} // namespace Emu
