#pragma once

#include "emulator/devices/ScsiDevice.h"
#include "emulator/machine/Model.h"
#include "emulator/replies/EnclosurePages.h"

#include <optional>
#include <vector>

namespace Emu {

// An enclosure processor: INQUIRY as an enclosure services device, its enclosure services
// pages (supported pages, configuration, status, element descriptors) and the vendor buffers
// of READ BUFFER mode 1 (sub-component versions or the expander chip revision from buffer
// 0xD0 by the length asked for, sub-component records from buffers 0x20 and 0x01).
class EmuSep : public ScsiDevice {
public:
    // The SEP of an enclosure behind a controller, or a SEP of an adapter's fabric (no
    // enclosure). bays holds one entry per slot: the status of the drive in it ("ok",
    // "failed", ...) or "" for an empty slot.
    EmuSep(const Model::Sep& sep, const std::optional<Model::Enclosure>& enclosure, std::vector<std::string> bays);

    Scsi::Identity identity() const override;
    const Model::Sep& sep() const { return m_sep; }
    // The firmware a download activated, from now on in every answer.
    void setFirmware(const std::string& version) { m_sep.firmware = version; }
    std::vector<Ses::ElementType> elementTypes() const;

private:
    bool receiveDiagnostic(const ScsiRequest& request, ScsiReply& reply) const;
    bool readBuffer(const ScsiRequest& request, ScsiReply& reply) const;
    std::vector<uint8_t> statusPage() const;
    std::vector<uint8_t> elementStatus(uint8_t type, size_t index) const;

    Model::Sep m_sep;
    std::optional<Model::Enclosure> m_enclosure;
    std::vector<std::string> m_bays;
};

} // namespace Emu
