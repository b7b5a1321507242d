#pragma once

#include "emulator/devices/ScsiDevice.h"
#include "emulator/machine/Model.h"
#include "emulator/replies/EnclosurePages.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Emu {

// How a processor comes back from the reset that activates its firmware, when not as it left:
// under another device number (behind a controller), with its world-wide id moved within its
// last byte, or reporting another product.
struct SepReturn {
    std::optional<unsigned> number;
    int idShift = 0;
    std::string product;
};

// A world-wide id with its last byte moved by the shift, modulo 256.
uint64_t shiftedId(uint64_t id, int shift);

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

    // A processor gone for its reset answers nothing, not even its controller's identify.
    bool scsi(const ScsiRequest& request, ScsiReply& reply) override;
    bool gone() const;
    // The activation of a deferred download resets the processor: with a reset time it leaves
    // for that long. Wraps the WRITE BUFFER handler that the firmware download added.
    void takeResets();
    // How the processor comes back from its next reset; the controller it sits behind, told by
    // the hook, gives it the new number and id.
    void returnAfterReset(const SepReturn& how) { m_return = how; }
    void onReturn(std::function<void(const SepReturn&)> hook) { m_returnHook = std::move(hook); }
    // Background activity as the CSMI pause and resume requests left it.
    void setPaused(bool paused) { m_paused = paused; }
    bool paused() const { return m_paused; }
    unsigned resets() const { return m_resets; }

private:
    void comeBack();
    bool receiveDiagnostic(const ScsiRequest& request, ScsiReply& reply) const;
    bool readBuffer(const ScsiRequest& request, ScsiReply& reply) const;
    std::vector<uint8_t> statusPage() const;
    std::vector<uint8_t> elementStatus(uint8_t type, size_t index) const;

    Model::Sep m_sep;
    std::optional<Model::Enclosure> m_enclosure;
    std::vector<std::string> m_bays;
    std::optional<SepReturn> m_return;
    std::function<void(const SepReturn&)> m_returnHook;
    time_t m_backAt = 0;
    bool m_paused = false;
    unsigned m_resets = 0;
};

} // namespace Emu
