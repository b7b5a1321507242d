#include "emulator/devices/EmuTape.h"

namespace Emu {

EmuTape::EmuTape(const Model::Tape& tape) : m_tape(tape)
{
    onVpdPage(0x80, [this] { return Scsi::unitSerialNumberPage(Scsi::TAPE, m_tape.serial); });
    onVpdPage(0x83, [this] {
        Scsi::Designator port = Scsi::naaDesignator(m_tape.sasAddress, 1);
        port.protocol = 6;
        return Scsi::deviceIdentificationPage(Scsi::TAPE, {Scsi::naaDesignator(m_tape.sasAddress - 1), port});
    });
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
