/*
 * Answers identification for a tape drive from a copy of its model, as a removable
 * sequential-access device. Its identification names come from its SAS address minus one and the
 * address itself.
 */
#include "emulator/devices/EmuTape.h"

namespace Emu {

EmuTape::EmuTape(const Model::Tape& tape) : m_tape(tape)
{
    onIdentityPages([this] { return m_tape.serial; }, [this] { return sasNames(m_tape.sasAddress - 1, m_tape.sasAddress); });
}

Scsi::Identity EmuTape::identity() const
{
    Scsi::Identity id;
    id.type = Scsi::TAPE;
    id.vendor = m_tape.vendor;
    id.product = m_tape.product;
    id.revision = m_tape.firmware;
    id.removable = true;
    return id;
}

} // namespace Emu
