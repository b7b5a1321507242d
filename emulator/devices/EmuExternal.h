#pragma once

#include "emulator/devices/ScsiDevice.h"
#include "emulator/machine/Model.h"

namespace Emu {

// An external array controller behind a controller port. Its device identification page holds
// two 8-byte NAA names (the second is the enclosure address) and a vendor-specific designator
// whose bytes 16-19 carry the dotted four-number address of the external array.
class EmuExternal : public ScsiDevice {
public:
    explicit EmuExternal(const Model::ExternalController& external);

    Scsi::Identity identity() const override;
    const Model::ExternalController& external() const { return m_external; }
    // The world wide name the controller reports for it.
    uint64_t worldWideName() const;

private:
    Model::ExternalController m_external;
};

} // namespace Emu
