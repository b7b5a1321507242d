/*
 * Answers SMP requests for one expander. REPORT GENERAL gives its phy count. DISCOVER asks the
 * fabric callback what a phy reaches, then stamps the phy number and the expander's own SAS
 * address on the result. Every other function gets an unknown-function failure.
 */
#include "emulator/devices/EmuExpander.h"

namespace Emu {

namespace {

const uint8_t REPORT_GENERAL = 0x00;
const uint8_t DISCOVER = 0x10;
const uint8_t UNKNOWN_FUNCTION = 0x01;
const uint8_t PHY_DOES_NOT_EXIST = 0x10;

} // namespace

EmuExpander::EmuExpander(const Model::Expander& expander, Fabric fabric) : m_expander(expander), m_fabric(std::move(fabric))
{
}

unsigned EmuExpander::phyCount() const
{
    // For example, 8 phys and 12 links give 12.
    return m_expander.links.size() > m_expander.phys ? static_cast<unsigned>(m_expander.links.size()) : m_expander.phys;
}

bool EmuExpander::smp(const SmpRequest& request, SmpReply& reply)
{
    // 0x40 is the SMP request frame type; shorter frames and other types are unhandled.
    if (request.frame.size() < 2 || request.frame[0] != 0x40)
        return false;
    const uint8_t function = request.frame[1];
    if (function == REPORT_GENERAL) {
        // The count field is one byte, so more than 255 phys are reported as 255.
        reply.frame = Smp::reportGeneral(static_cast<uint8_t>(phyCount() > 255 ? 255 : phyCount()), 1);
        return true;
    }
    if (function != DISCOVER) {
        reply.frame = Smp::failure(function, UNKNOWN_FUNCTION);
        return true;
    }
    // The phy identifier comes from byte 9, and a frame too short to hold it asks for phy 0.
    const unsigned phy = request.frame.size() > 9 ? request.frame[9] : 0;
    if (phy >= phyCount()) {
        reply.frame = Smp::failure(DISCOVER, PHY_DOES_NOT_EXIST);
        return true;
    }
    Smp::Discovered discovered = m_fabric(m_expander, phy);
    discovered.phy = static_cast<uint8_t>(phy);
    discovered.sasAddress = m_expander.sasAddress;
    reply.frame = Smp::discover(discovered);
    return true;
}

} // namespace Emu
