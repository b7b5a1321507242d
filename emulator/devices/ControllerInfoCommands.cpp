/*
 * Registers the BMIC handlers for the total board power read (0xED) and the encryption sense pages
 * (0x1E), each building its bytes from the controller's model and handing them to senseReply.
 */
#include "emulator/devices/BmicTable.h"
#include "emulator/devices/ControllerInfoReplies.h"
#include "emulator/devices/EmuController.h"

namespace Emu {

void addControllerInfoCommands(BmicTable& table)
{
    table.on(0xED, [](EmuController& controller, const BmicCall& call, ScsiReply& reply) {
        return senseReply(call, reply, totalBoardPowerReply(controller.model()).bytes());
    });
    // The encryption sense pages: the page number is the target.
    table.on(0x1E, [](EmuController& controller, const BmicCall& call, ScsiReply& reply) {
        std::vector<uint8_t> bytes;
        // A page that is not answered fails before senseReply is called.
        return encryptionPageReply(controller.model(), call.fields.target, bytes) && senseReply(call, reply, bytes);
    });
}

} // namespace Emu
