#pragma once

#include "emulator/devices/FlashImage.h"
#include "emulator/devices/ScsiDevice.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Emu {

// The firmware download of a disk, tape or enclosure processor: WRITE BUFFER in the download
// modes, and ATA DOWNLOAD MICROCODE carried in ATA PASS-THROUGH(16) for a disk that translates
// ATA. The device puts the image together from its pieces, checks it, and activates it: at once
// (WRITE BUFFER 1, 4, 5, 6, 7; DOWNLOAD MICROCODE 3, 7) or on the activation that follows a
// deferred download (0x0E, then 0x0F). Pieces out of order, a short or corrupt image, or an
// activation with nothing downloaded leave the old firmware and answer CHECK CONDITION, ILLEGAL
// REQUEST, command sequence error (with command status 255 where the carrier has one).
class DeviceFirmware {
public:
    typedef std::function<void(const std::string& version)> Activation;

    explicit DeviceFirmware(Activation activate) : m_activate(std::move(activate)) {}

    bool writeBuffer(const ScsiRequest& request, ScsiReply& reply);
    // False for an ATA PASS-THROUGH that is no DOWNLOAD MICROCODE.
    bool downloadMicrocode(const ScsiRequest& request, ScsiReply& reply);

    // The version a deferred download left waiting for its activation.
    const std::optional<std::string>& deferred() const { return m_deferred; }
    // Downloads and activations that were refused.
    unsigned refusals() const { return m_refusals; }

    // What a mode or subcommand asks: activate once the image is whole, keep it for a later
    // activation, or activate what was kept; whether the image comes in one command.
    enum class Step { Activate, Defer, ActivateDeferred, Unknown };
    struct ModeStep {
        uint8_t code;
        Step step;
        bool whole;
    };

private:
    bool download(const ModeStep& mode, uint32_t offset, const std::vector<uint8_t>& data, ScsiReply& reply);
    void refuse(ScsiReply& reply, uint32_t information);

    Activation m_activate;
    Flash::Assembly m_assembly;
    std::optional<std::string> m_deferred;
    unsigned m_refusals = 0;
};

// Answers WRITE BUFFER on the device, and for a disk that translates ATA the DOWNLOAD MICROCODE
// pass-through ahead of its other ATA commands.
void addFirmwareDownload(ScsiDevice& device, std::shared_ptr<DeviceFirmware> firmware, bool ata);

// Gives a disk, tape or enclosure processor its firmware download: an activated version becomes
// the device's firmware, then `also` runs with it. Null for any other target.
std::shared_ptr<DeviceFirmware> attachFirmware(const std::shared_ptr<Target>& device,
                                               DeviceFirmware::Activation also = DeviceFirmware::Activation());

// The answer of a flash command refused for its sequence: CHECK CONDITION 5/2C/00 with command
// status 255 and the INFORMATION field.
void flashSequenceError(ScsiReply& reply, uint32_t information = 0);

} // namespace Emu
