#pragma once

#include <cstdint>
#include <map>
#include <vector>

namespace Emu {

class ControllerModel;

// Drive instruction scripts a controller keeps for its next reboot: chunks of 32 KiB by drive
// (0x36), the queueing that marks a whole, well-formed script as pending (0x37), the status and
// request records that the sense (0x27) reports while it is, and the reboot that runs the
// script's WRITE BUFFER instructions against the drive.
class DeferredUpdates {
public:
    static constexpr uint32_t CHUNK_BYTES = 32768;

    // False for a chunk out of sequence or of the wrong length; the chunks so far are dropped.
    bool receive(unsigned drive, unsigned count, unsigned index, const std::vector<uint8_t>& chunk);
    // False when no whole script with a valid header and checksums was received for the drive.
    bool queue(unsigned drive, uint32_t value);
    bool queued(unsigned drive) const;
    // The 156-byte status and request records of a queued script; empty when none is queued.
    std::vector<uint8_t> status(unsigned drive) const;
    // Runs every queued script on its drive and forgets it.
    void applyAll(const ControllerModel& model);

private:
    struct Script {
        unsigned count = 0;
        unsigned received = 0;
        std::vector<uint8_t> bytes;
        bool queued = false;
    };

    static bool wellFormed(const std::vector<uint8_t>& bytes);
    static void apply(const std::vector<uint8_t>& bytes, class ScsiDevice& drive);

    std::map<unsigned, Script> m_scripts;
};

} // namespace Emu
