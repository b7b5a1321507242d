/*
 * Gives the log text of a transfer direction, and pulls the BMIC fields out of a controller
 * command CDB for the exchange's logging and its unhandled-request answer.
 */
#include "emulator/kernel/DeviceRequests.h"

#include "emulator/kernel/Wire.h"

namespace Emu {

const char* transferText(Transfer transfer)
{
    switch (transfer) {
    case Transfer::In:
        return "in";
    case Transfer::Out:
        return "out";
    case Transfer::Both:
        return "both";
    case Transfer::None:
        break;
    }
    return "none";
}

// Needs at least ten CDB bytes. The index is split across two bytes, low at 1 and high at 9: for
// example, cdb[1]=0x05 and cdb[9]=0x01 give 0x0105.
bool ScsiRequest::bmic(Bmic& fields) const
{
    if (cdb.size() < 10 || (cdb[0] != 0x26 && cdb[0] != 0x27))
        return false;
    fields.write = cdb[0] == 0x27;
    fields.opcode = cdb[6];
    fields.target = Wire::be32(cdb.data(), 2);
    fields.index = static_cast<uint16_t>(cdb[1] | (cdb[9] << 8));
    fields.length = static_cast<uint16_t>(Wire::be16(cdb.data(), 7));
    return true;
}

} // namespace Emu
