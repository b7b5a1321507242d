#include "emulator/devices/ControllerReplies.h"

namespace Emu {

namespace {

const uint8_t NOT_ATTACHED = 0xFF;

} // namespace

// A drive's first phy reaches the connector of its port; a SAS drive's second phy reaches the
// same port's partner in a dual-domain enclosure, which the model does not keep: it is not
// attached.
void setConnectorInfo(BmicReply& r, const ControllerModel& m, const PhysicalDevice& p, const std::string& port)
{
    std::vector<uint8_t> connectors(4, NOT_ATTACHED);
    const int connection = portConnection(m.config(), port);
    if (p.kind == PhysicalDevice::Drive && connection >= 0)
        connectors[0] = static_cast<uint8_t>(connection);
    r.setBytes("bConnectorInfo", connectors);
}

// Each active spare stands in for the first failed member, or the first member when none has
// failed; a byte per drive in the 128-drive form, a little-endian word per drive in the
// extended one.
void setSpareReplacements(BmicReply& r, const ControllerModel& m, const LogicalDriveInfo& ld,
                          const std::vector<unsigned>& active, const std::vector<unsigned>& failed)
{
    if (active.empty() || ld.data.empty())
        return;
    const unsigned replaced = failed.empty() ? ld.data.front() : failed.front();
    for (unsigned spare : active) {
        if (m.extendedPhysical()) {
            const size_t at = r.get("wOffsetToExtendedSpareToReplaceMap") + 2 * size_t(spare);
            r.setAt(at, {static_cast<uint8_t>(replaced), static_cast<uint8_t>(replaced >> 8)});
        } else if (spare < 128) {
            r.set("pbBigSpareToReplaceMap[" + std::to_string(spare) + "]", replaced & 0xFF);
        }
    }
}

} // namespace Emu
