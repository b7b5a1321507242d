/*
 * Sends a CDB command as one transfer of its stored CDB, direction and buffer, and runs decode
 * only when that transfer succeeds, so a failed send leaves the reply unconverted. The helpers
 * write common CDB layouts into m_cdb, and convertDiagnosticPageHeader swaps a diagnostic page's
 * header inside the reply buffer.
 */
#include "commands/CdbCommand.h"

#include "commands/BigEndian.h"

namespace {

const std::uint8_t RECEIVE_DIAGNOSTIC_RESULTS = 0x1C;
const std::uint8_t PAGE_CODE_VALID = 0x01;

} // namespace

CdbCommand::CdbCommand(std::uint8_t cdbLength, std::uint32_t direction, void* buffer, std::uint32_t length)
    : m_cdb(), m_cdbLength(cdbLength), m_direction(direction), m_buffer(buffer), m_length(length)
{
}

bool CdbCommand::send(SCSIDevice& device)
{
    if (!transfer(device, m_cdb, m_cdbLength, m_direction, m_buffer, m_length))
        return false;
    return decode();
}

void CdbCommand::setBufferCdb(std::uint8_t opcode, std::uint8_t mode, std::uint8_t bufferId, std::uint32_t length)
{
    m_cdb[0] = opcode;
    m_cdb[1] = mode;
    m_cdb[2] = bufferId;
    // The length occupies CDB bytes 6-8, big-endian.
    ByteOrder::writeBigEndian24(m_cdb + 6, length);
}

void CdbCommand::setDiagnosticPageCdb(std::uint8_t page, std::uint16_t allocation)
{
    m_cdb[0] = RECEIVE_DIAGNOSTIC_RESULTS;
    m_cdb[1] = PAGE_CODE_VALID;
    m_cdb[2] = page;
    ByteOrder::writeBigEndian16(m_cdb + 3, allocation);
}

void CdbCommand::convertDiagnosticPageHeader()
{
    ByteOrder::convertFromBigEndian16(reply() + 2);
    ByteOrder::convertFromBigEndian32(reply() + 4);
}
