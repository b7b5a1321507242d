#include "emulator/devices/BmicTable.h"
#include "emulator/devices/ControllerReplies.h"
#include "emulator/devices/EmuController.h"

// The controller's local NVRAM image (0x43). The command carries no page: the length asked for
// says which of the two image layouts the caller expects, and the controller answers in that one.
namespace Emu {

namespace {

const uint16_t SMALL_IMAGE = 1024;
const uint16_t LARGE_IMAGE = 8192;

} // namespace

BmicReply localNvramReply(const ControllerModel& m, bool large)
{
    const Model::Controller& c = m.config();
    BmicReply r(large ? "FELLOK_LOCAL_NVRAM" : "VANDRI_LOCAL_NVRAM");
    r.set("dwBoardID", reportedBoardId(m));
    r.set("dwGlobalConfigurationSignature", 0x51560000u | (m.boardId() & 0xFFFF));
    r.setText("sCurrentHostSerialNumber", c.serial, '\0');
    r.set("wIncarnationNumber", 1);
    r.set("bPCISlot", c.slot);
    r.set("bPhySettingsValid", 1);
    r.set("bPhyEnable", 0xFF);
    // The checksum makes the 16-bit words of the image sum to zero.
    const std::vector<uint8_t> bytes = r.bytes();
    uint16_t sum = 0;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        sum = static_cast<uint16_t>(sum + (bytes[i] | bytes[i + 1] << 8));
    r.set(large ? "wChecksum2" : "wChecksum", static_cast<uint16_t>(0x10000 - sum));
    return r;
}

void addLocalNvramCommand(BmicTable& table)
{
    table.on(0x43, [](EmuController& c, const BmicCall& call, ScsiReply& reply) {
        if (call.fields.length != SMALL_IMAGE && call.fields.length != LARGE_IMAGE)
            return false;
        return senseReply(call, reply, localNvramReply(c.model(), call.fields.length == LARGE_IMAGE).bytes());
    });
}

} // namespace Emu
