/*
 * Fills the CDBs of MODE SENSE(10), MODE SELECT(6) and MODE SELECT(10) on top of CdbCommand, which
 * receives the CDB size, direction, buffer and length; each constructor writes only the opcode and
 * the fields that command needs.
 */
#include "commands/ModeCommands.h"

#include "commands/BigEndian.h"

using namespace Interface::SysMod::Command;

namespace {

const std::uint8_t MODE_SENSE_10 = 0x5A;
const std::uint8_t DISABLE_BLOCK_DESCRIPTORS = 0x08;
const std::uint8_t MODE_SELECT_6 = 0x15;
const std::uint8_t MODE_SELECT_10 = 0x55;

} // namespace

SCSIModeSense::SCSIModeSense(void* buffer, const std::uint32_t& length, std::uint8_t pageCode,
                             std::uint8_t subpageCode)
    : CdbCommand(10, DIRECTION_IN, buffer, length)
{
    m_cdb[0] = MODE_SENSE_10;
    m_cdb[1] = DISABLE_BLOCK_DESCRIPTORS;
    m_cdb[2] = pageCode;
    m_cdb[3] = subpageCode;
    // Only the low 16 bits of length fit the allocation length field; for example, 0x10004 is
    // written as 4.
    ByteOrder::writeBigEndian16(m_cdb + 7, static_cast<std::uint16_t>(length));
}

ModeSelect6::ModeSelect6(void* buffer, std::uint8_t length) : CdbCommand(6, DIRECTION_OUT, buffer, length)
{
    m_cdb[0] = MODE_SELECT_6;
    // The parameter list length is a single byte here, so at most 255.
    m_cdb[4] = length;
}

SCSIModeSelect::SCSIModeSelect(void* buffer, const std::uint32_t& length, std::uint8_t pf, std::uint8_t sp)
    : CdbCommand(10, DIRECTION_OUT, buffer, length)
{
    m_cdb[0] = MODE_SELECT_10;
    // PF goes to bit 4 and SP to bit 0 of byte 1; only the low bit of each argument is used, so a
    // pf of 2 sets nothing.
    m_cdb[1] = static_cast<std::uint8_t>(((pf & 1) << 4) | (sp & 1));
    ByteOrder::writeBigEndian16(m_cdb + 7, static_cast<std::uint16_t>(length));
}
