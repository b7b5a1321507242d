/*
 * Records, per logical drive and under one mutex, what the host wrote and bypassed. write and
 * bypassVolumeState create an entry on first use, while configuration and restored only read.
 */
#include "emulator/devices/LogicalDriveState.h"

#include <algorithm>

namespace Emu {

void LogicalDriveState::write(unsigned number, Write how, const std::vector<uint8_t>& configuration)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A later write replaces the bytes, but the SET and CHANGE flags accumulate across writes.
    Volume& volume = m_volumes[number];
    volume.written = configuration;
    if (how == SET)
        volume.set = true;
    else
        volume.changed = true;
}

void LogicalDriveState::bypassVolumeState(unsigned number)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_volumes[number].bypassed = true;
}

void LogicalDriveState::configuration(unsigned number, std::vector<uint8_t>& reply) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_volumes.find(number);
    if (found == m_volumes.end())
        return;
    const std::vector<uint8_t>& written = found->second.written;
    // At most reply.size() bytes are copied, and bytes past the written length keep the model's
    // content. With nothing written, the reply is left untouched.
    std::copy(written.begin(), written.begin() + std::min(written.size(), reply.size()), reply.begin());
}

bool LogicalDriveState::restored(unsigned number) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_volumes.find(number);
    // SET alone restores the drive. CHANGE needs a bypass as well, which may come before or after
    // it.
    return found != m_volumes.end() && (found->second.set || (found->second.changed && found->second.bypassed));
}

} // namespace Emu
