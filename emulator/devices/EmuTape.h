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
    // The firmware a download activated, from now on in every answer.
    void setFirmware(const std::string& version) { m_tape.firmware = version; }

private:
    Model::Tape m_tape;
};

} // namespace Emu
