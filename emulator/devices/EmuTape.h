#pragma once

#include "emulator/devices/ScsiDevice.h"
#include "emulator/machine/Model.h"

namespace Emu {

// A tape drive: a sequential-access device with its serial number and names.
class EmuTape : public ScsiDevice {
public:
    explicit EmuTape(const Model::Tape& tape);

    Scsi::Identity identity() const override;
    const Model::Tape& tape() const { return m_tape; }

private:
    Model::Tape m_tape;
};

} // namespace Emu
