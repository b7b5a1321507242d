/*
 * Registers the host's logical-drive writes, SET (0x51) and CHANGE (0x54) configuration and the
 * volume-state bypass (0x52), and records them in the controller's LogicalDriveState. A refusal or
 * an acceptance is given only as a command status; the SCSI status stays 0.
 */
#include "emulator/devices/BmicTable.h"
#include "emulator/devices/EmuController.h"

namespace Emu {

namespace {

const uint16_t REFUSED = 4;

// The controller refuses a write to a logical drive it does not have, and a configuration write
// that carries no configuration.
bool refuse(ScsiReply& reply)
{
    reply.status = 0;
    reply.commandStatus = REFUSED;
    return true;
}

bool accept(ScsiReply& reply)
{
    reply.status = 0;
    reply.commandStatus = 0;
    return true;
}

// One factory serves both writes; the captured how decides which flag the write sets.
BmicTable::Handler configurationWrite(LogicalDriveState::Write how)
{
    return [how](EmuController& c, const BmicCall& call, ScsiReply& reply) {
        // A configuration call without the write flag is not handled here.
        if (!call.fields.write)
            return false;
        if (c.model().logicalDrive(call.logicalDrive()) == nullptr || call.request.dataOut.empty())
            return refuse(reply);
        c.volumes().write(call.logicalDrive(), how, call.request.dataOut);
        return accept(reply);
    };
}

} // namespace

void addLogicalDriveWriteCommands(BmicTable& table)
{
    table.on(0x51, configurationWrite(LogicalDriveState::SET));
    table.on(0x54, configurationWrite(LogicalDriveState::CHANGE));
    // The bypass needs only an existing logical drive; it takes neither the write flag nor any
    // data.
    table.on(0x52, [](EmuController& c, const BmicCall& call, ScsiReply& reply) {
        if (c.model().logicalDrive(call.logicalDrive()) == nullptr)
            return refuse(reply);
        c.volumes().bypassVolumeState(call.logicalDrive());
        return accept(reply);
    });
}

} // namespace Emu
