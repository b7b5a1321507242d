#pragma once

#include <cstdint>
#include <ctime>
#include <mutex>
#include <vector>

namespace Emu {

// A controller's maintenance record, which the host reads (SENSE MAINTENANCE) and writes back
// (SET MAINTENANCE) to drive the identify LEDs of its drives: the duration of identification
// in tenths of a second, the time elapsed since it started on the machine's clock, and one
// entry byte per drive (bit 0: the LED identifies the drive). Once the duration has passed the
// identification is over: the entries read 0 and the elapsed time stays at the duration. Up to
// 128 drives the entries sit in the basic area at byte 8; beyond, in an extended area after
// the fixed 512 bytes, which the record's offset field names.
class MaintenanceState {
public:
    explicit MaintenanceState(unsigned maxPhysical);

    std::vector<uint8_t> record(time_t now) const;
    // Takes a written record; false when it is too short to hold the entries.
    bool set(const std::vector<uint8_t>& record, time_t now);
    // Whether the drive's identify LED is on.
    bool identifying(unsigned drive, time_t now) const;

private:
    bool extended() const;
    size_t entriesAt() const;
    uint32_t elapsed(time_t now) const;

    mutable std::mutex m_mutex;
    unsigned m_maxPhysical;
    uint32_t m_duration;
    time_t m_startedAt;
    std::vector<uint8_t> m_entries;
};

} // namespace Emu
