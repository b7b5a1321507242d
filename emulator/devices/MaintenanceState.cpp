/*
 * Builds the maintenance record on read, takes it back on write, and answers per-drive LED
 * queries, all under one mutex. Times come in as seconds of time_t, while the duration and elapsed
 * fields are tenths of a second. The layout depends on maxPhysical: up to 128 drives the entries
 * sit at byte 8, and beyond that after the 512-byte fixed part.
 */
#include "emulator/devices/MaintenanceState.h"

#include "emulator/replies/BmicReply.h"

#include <algorithm>

namespace Emu {

namespace {

const size_t FIXED = 512;
// The length that the record states for its fixed part: up to its own length fields.
const size_t STATED_FIXED = 276;
const size_t BASIC_AREA = 8;
const unsigned BASIC_DRIVES = 128;
const uint8_t IDENTIFYING = 0x01;

// The caller must leave four bytes at at; set checks for at least 512 bytes first.
uint32_t littleEndian32(const std::vector<uint8_t>& bytes, size_t at)
{
    return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8
        | static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

} // namespace

// With all entries 0 and a duration of 0, no drive is identifying.
MaintenanceState::MaintenanceState(unsigned maxPhysical)
    : m_maxPhysical(maxPhysical), m_duration(0), m_startedAt(0), m_entries(maxPhysical, 0)
{
}

bool MaintenanceState::extended() const
{
    return m_maxPhysical > BASIC_DRIVES;
}

size_t MaintenanceState::entriesAt() const
{
    return extended() ? FIXED : BASIC_AREA;
}

uint32_t MaintenanceState::elapsed(time_t now) const
{
    // A clock behind the start gives 0. For example, 30 s after the start with a duration of 200
    // gives 300 tenths, capped to 200.
    const uint64_t tenths = now > m_startedAt ? static_cast<uint64_t>(now - m_startedAt) * 10 : 0;
    return static_cast<uint32_t>(std::min<uint64_t>(tenths, m_duration));
}

std::vector<uint8_t> MaintenanceState::record(time_t now) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The basic layout fits inside the fixed part, since byte 8 plus 128 entries stays under 512.
    BmicReply r("MAINTENANCE_OPERATION", extended() ? FIXED + m_maxPhysical : FIXED);
    r.set("dwTotalStructureLength", r.size());
    r.set("dwFixedStructureLength", STATED_FIXED);
    r.set("wMaximumPhysicalDevicesSupported", m_maxPhysical);
    if (extended())
        r.set("wOffsetToExtendedMaintenanceFlags", FIXED);
    const uint32_t passed = elapsed(now);
    r.set("dwDuration", m_duration);
    r.set("dwElapsed", passed);
    // Entries are written only while identification runs; afterwards they stay 0.
    if (passed < m_duration)
        r.setAt(entriesAt(), m_entries);
    return r.bytes();
}

bool MaintenanceState::set(const std::vector<uint8_t>& record, time_t now)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The record must hold the fixed part and every entry; in the basic layout the FIXED check is
    // the one that decides.
    if (record.size() < entriesAt() + m_maxPhysical || record.size() < FIXED)
        return false;
    m_duration = littleEndian32(record, 0);
    // A running identification the host keeps goes on from where it was.
    m_startedAt = now - static_cast<time_t>(littleEndian32(record, 4) / 10);
    std::copy(record.begin() + entriesAt(), record.begin() + entriesAt() + m_maxPhysical, m_entries.begin());
    return true;
}

bool MaintenanceState::identifying(unsigned drive, time_t now) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A drive outside the entries, or any drive once the duration has passed, is not identifying.
    return drive < m_entries.size() && (m_entries[drive] & IDENTIFYING) != 0 && elapsed(now) < m_duration;
}

} // namespace Emu
