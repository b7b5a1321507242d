/*
 * Builds the CDBs of SANITIZE, REQUEST SENSE, REPORT SUPPORTED OPERATION CODES and TEST UNIT
 * READY. Each constructor hands CdbCommand the CDB length, direction and data buffer, then fills
 * m_cdb. The two reporting commands set both cache flags in send before delegating to
 * CdbCommand::send.
 */
#include "commands/SanitizeCommands.h"

#include "commands/BigEndian.h"

#include <cstring>

using namespace Interface::SysMod::Command;

namespace {

const std::uint8_t SANITIZE = 0x48;
const std::uint8_t IMMEDIATE = 0x80;
const std::uint8_t REQUEST_SENSE = 0x03;
const std::uint8_t MAINTENANCE_IN = 0xA3;
const std::uint8_t REPORT_SUPPORTED_OPCODES = 0x0C;
const std::uint8_t TEST_UNIT_READY = 0x00;
// One pass, a 4-byte initialisation pattern of zeros.
const std::uint8_t OVERWRITE_PARAMETERS[8] = {0x01, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00};

// Any service action other than the three erase-style ones gets the parameter list, so an unlisted
// value such as 0x05 is sent with data as well as overwrite.
bool sendsParameterList(std::uint8_t serviceAction)
{
    return serviceAction != SCSISanitize::BLOCK_ERASE && serviceAction != SCSISanitize::CRYPTOGRAPHIC_ERASE &&
           serviceAction != SCSISanitize::EXIT_FAILURE_MODE;
}

} // namespace

// The base already receives m_parameters' address and length here; the body copies the pattern
// into that array before anything is sent. The buffer and length arguments are ignored.
SCSISanitize::SCSISanitize(void*, const std::uint32_t&, std::uint8_t serviceAction, std::uint8_t ause)
    : CdbCommand(10, sendsParameterList(serviceAction) ? DIRECTION_OUT : DIRECTION_NONE,
                 sendsParameterList(serviceAction) ? m_parameters : nullptr,
                 sendsParameterList(serviceAction) ? sizeof m_parameters : 0)
{
    std::memcpy(m_parameters, OVERWRITE_PARAMETERS, sizeof m_parameters);
    m_cdb[0] = SANITIZE;
    // Immediate is bit 7, AUSE is bit 5 from ause's low bit, and the service action is the low
    // five bits. For example, overwrite with ause 1 gives 0x80 | 0x20 | 0x01 = 0xA1.
    m_cdb[1] = static_cast<std::uint8_t>(IMMEDIATE | ((ause & 1) << 5) | (serviceAction & 0x1F));
    // Parameter list length goes big-endian into bytes 7-8 (8 here); the non-data actions leave it
    // 0.
    if (sendsParameterList(serviceAction))
        ByteOrder::writeBigEndian16(m_cdb + 7, sizeof m_parameters);
}

SCSIRequestSense::SCSIRequestSense(void* buffer, const std::uint32_t& length)
    : CdbCommand(6, DIRECTION_IN, buffer, length)
{
    m_cdb[0] = REQUEST_SENSE;
    // The allocation length is a single byte, so only the low 8 bits of length reach the CDB.
    m_cdb[4] = static_cast<std::uint8_t>(length);
}

bool SCSIRequestSense::send(SCSIDevice& device)
{
    // Set on every send rather than in the constructor, so a setter called earlier cannot turn the
    // cache back on for this command.
    m_bypassCache = true;
    m_noCacheUpdate = true;
    return CdbCommand::send(device);
}

SCSIReportSupportedOpCodes::SCSIReportSupportedOpCodes(void* buffer, const std::uint32_t& length,
                                                       std::uint8_t operationCode, std::uint8_t serviceAction,
                                                       std::uint8_t reportingOptions)
    : CdbCommand(12, DIRECTION_IN, buffer, length)
{
    m_cdb[0] = MAINTENANCE_IN;
    m_cdb[1] = REPORT_SUPPORTED_OPCODES;
    // Only the low three bits of reportingOptions are kept in byte 2.
    m_cdb[2] = reportingOptions & 0x07;
    m_cdb[3] = operationCode;
    m_cdb[5] = serviceAction;
    // The allocation length takes all 32 bits, in bytes 6-9.
    ByteOrder::writeBigEndian32(m_cdb + 6, length);
}

bool SCSIReportSupportedOpCodes::send(SCSIDevice& device)
{
    m_bypassCache = true;
    m_noCacheUpdate = true;
    return CdbCommand::send(device);
}

TestUnitReady::TestUnitReady() : CdbCommand(6, DIRECTION_NONE, nullptr, 0)
{
    // Opcode 0 with all other CDB bytes left zero and no data phase.
    m_cdb[0] = TEST_UNIT_READY;
}
