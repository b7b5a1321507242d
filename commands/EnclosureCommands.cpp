/*
 * Fills the CDBs of enclosure reads and writes: the configuration diagnostic page, vendor READ
 * BUFFER records, and the enclosure processor's zoning and configuration-mode registers. Each
 * constructor fixes CDB, direction and length; decode converts only chosen header words, in place
 * in the caller's buffer.
 */
#include "commands/EnclosureCommands.h"

#include "commands/BigEndian.h"
#include "common/TextFormat.h"

using namespace Interface::SysMod::Command;

namespace {

const std::uint8_t CONFIGURATION_PAGE = 0x01;
const std::uint16_t CONFIGURATION_ALLOCATION = 0x040C;
const std::uint8_t READ_BUFFER = 0x3C;
const std::uint8_t VENDOR_MODE = 0x01;
const std::uint8_t SUBCOMPONENT_BUFFER = 0xD0;
const std::uint32_t MAX_LENGTH_24 = 0xFFFFFF;
const std::uint8_t REGISTER_READ = 0x26;
const std::uint8_t REGISTER_WRITE = 0x27;
const std::uint32_t SEP_REVISION_OFFSET = 44;

} // namespace

ReadEnclosureConfigurationDiagnosticPage::ReadEnclosureConfigurationDiagnosticPage(void* buffer)
    : CdbCommand(6, DIRECTION_IN, buffer, PAGE_LENGTH)
{
    setDiagnosticPageCdb(CONFIGURATION_PAGE, CONFIGURATION_ALLOCATION);
}

bool ReadEnclosureConfigurationDiagnosticPage::decode()
{
    convertDiagnosticPageHeader();
    return true;
}

std::string ReadEnclosureConfigurationDiagnosticPage::getSEPVersion() const
{
    // Reads the caller's buffer as decode left it, so the result means something only after a
    // successful execute.
    return VersionDigitsText(reply() + SEP_REVISION_OFFSET, 4);
}

ReadExpanderAsicRevision::ReadExpanderAsicRevision(void* buffer)
    : CdbCommand(10, DIRECTION_IN, buffer, RECORD_LENGTH)
{
    setBufferCdb(READ_BUFFER, VENDOR_MODE, SUBCOMPONENT_BUFFER, RECORD_LENGTH);
}

bool ReadExpanderAsicRevision::decode()
{
    // Only the word at bytes 20-23 is converted; the rest stays as it came.
    ByteOrder::convertFromBigEndian32(reply() + 20);
    return true;
}

ReadSEPSubComponentNVRAM::ReadSEPSubComponentNVRAM(std::uint8_t bufferId, void* buffer, const std::uint32_t& length)
    : CdbCommand(10, DIRECTION_IN, buffer, length & MAX_LENGTH_24)
{
    setBufferCdb(READ_BUFFER, VENDOR_MODE, bufferId, length & MAX_LENGTH_24);
}

namespace {

// The 10-byte register CDBs: byte 2 the value written, bytes 6-8 the register selector.
void registerCdb(std::uint8_t* cdb, std::uint8_t opcode, std::uint8_t value, std::uint8_t selector,
                 std::uint8_t length)
{
    cdb[0] = opcode;
    cdb[2] = value;
    cdb[6] = selector;
    cdb[8] = length;
}

} // namespace

ReadSEPZoning::ReadSEPZoning(void* buffer) : CdbCommand(10, DIRECTION_IN, buffer, 2)
{
    // Byte 8 asks for 2 bytes, matching the transfer length.
    registerCdb(m_cdb, REGISTER_READ, 0, 0x11, 0x02);
}

WriteSEPZoning::WriteSEPZoning(std::uint8_t enable) : CdbCommand(10, DIRECTION_OUT, nullptr, 0)
{
    // Any non-zero enable writes 0x02 and zero writes 0x00; the value travels in CDB byte 2 and no
    // data moves.
    registerCdb(m_cdb, REGISTER_WRITE, enable != 0 ? 0x02 : 0x00, 0x10, 0);
}

ReadSEPConfigurationMode::ReadSEPConfigurationMode(void* buffer) : CdbCommand(10, DIRECTION_IN, buffer, 4)
{
    registerCdb(m_cdb, REGISTER_READ, 0, 0x11, 0x04);
}

WriteSEPConfigurationMode::WriteSEPConfigurationMode(std::uint8_t mode) : CdbCommand(10, DIRECTION_OUT, nullptr, 0)
{
    registerCdb(m_cdb, REGISTER_WRITE, mode, 0x10, 0);
}
