#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

namespace Emu {

// What the host changed of a controller's logical drives: the configurations it wrote (SET or
// CHANGE LOGICAL DRIVE CONFIGURATION) and the volume states it had the controller bypass. A
// written configuration is what later reads of it return, and it brings the logical drive back
// to an intact state: a failed logical drive that receives its configuration again (SET), or a
// degraded one whose configuration was changed and whose volume state was bypassed, reads OK
// and names no failed drive, as a controller does once it takes the drives back.
class LogicalDriveState {
public:
    enum Write { SET = 0x51, CHANGE = 0x54 };

    void write(unsigned number, Write how, const std::vector<uint8_t>& configuration);
    void bypassVolumeState(unsigned number);

    // The configuration read back: the model's reply with what was written over its start.
    void configuration(unsigned number, std::vector<uint8_t>& reply) const;
    // Whether the status reads as restored.
    bool restored(unsigned number) const;

private:
    struct Volume {
        std::vector<uint8_t> written;
        bool set = false;
        bool changed = false;
        bool bypassed = false;
    };

    mutable std::mutex m_mutex;
    std::map<unsigned, Volume> m_volumes;
};

} // namespace Emu
