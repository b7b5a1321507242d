/*
 * Wraps caller data in an ATA PASS-THROUGH(16) request whose CDB is rebuilt on every send from the
 * opcode and a subclass's buildCommand.
 */
#include "commands/SCSIATAPassThrough.h"

#include <cstring>

namespace {

const std::uint8_t ATA_PASS_THROUGH_16 = 0x85;

} // namespace

SCSIATAPassThrough::SCSIATAPassThrough(void* data, const std::uint16_t& length, void* sense,
                                       const std::uint16_t& senseLength)
    : m_data(data), m_length(length), m_sense(sense), m_senseLength(senseLength), m_cdb()
{
}

bool SCSIATAPassThrough::send(SCSIDevice& device)
{
    // Cleared on each send so that bytes a previous buildCommand wrote do not carry into this one.
    std::memset(m_cdb, 0, sizeof m_cdb);
    m_cdb[0] = ATA_PASS_THROUGH_16;
    buildCommand(m_cdb, m_request);
    m_request.cdb = m_cdb;
    m_request.cdbLength = sizeof m_cdb;
    m_request.data = m_data;
    m_request.dataLength = m_length;
    // Without both a buffer and a nonzero length, the request's sense fields are left as they
    // were.
    if (m_sense != nullptr && m_senseLength != 0) {
        m_request.sense = m_sense;
        m_request.senseLength = m_senseLength;
    }
    return transfer(device);
}
