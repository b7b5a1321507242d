/*
 * Fills the CDBs of LOG SENSE(10) and LOG SELECT(10) for fixed page reads. SupportedPagesCommand
 * reads into its own 512-byte array, which is zeroed on each send. Its decode passes those bytes
 * to markSupportedPages. ReadWLLPage's decode converts fixed counter fields of the caller's buffer
 * in place.
 */
#include "commands/LogPageCommands.h"

#include "commands/BigEndian.h"
#include "commands/LogPages.h"

#include <cstring>

using namespace Interface::SysMod::Command;

namespace {

const std::uint8_t LOG_SENSE = 0x4D;
const std::uint8_t LOG_SELECT = 0x4C;
const std::uint8_t CUMULATIVE_VALUES = 0x40; // page control 1
const std::uint8_t SUPPORTED_PAGES = 0x00;
const std::uint8_t WEAR_LEVEL_PAGE = 0x36;
const std::uint8_t INFORMATIONAL_EXCEPTIONS_PAGE = 0x2F;

} // namespace

LogSenseCommand::LogSenseCommand(std::uint8_t pageControlAndCode, std::uint16_t parameterPointer,
                                 std::uint16_t allocation, void* buffer, std::uint32_t length)
    : CdbCommand(10, DIRECTION_IN, buffer, length)
{
    m_cdb[0] = LOG_SENSE;
    m_cdb[2] = pageControlAndCode;
    // Bytes 5-6 hold the parameter pointer and bytes 7-8 the allocation length, both big-endian.
    ByteOrder::writeBigEndian16(m_cdb + 5, parameterPointer);
    ByteOrder::writeBigEndian16(m_cdb + 7, allocation);
}

SupportedPagesCommand::SupportedPagesCommand(std::uint8_t pageControl, std::uint16_t allocation,
                                             std::uint32_t replyLength, void* bitmap, std::uint32_t bitmapLength)
    : LogSenseCommand(pageControl | SUPPORTED_PAGES, 0, allocation, m_reply, replyLength), m_reply(),
      m_bitmap(static_cast<std::uint8_t*>(bitmap)), m_bitmapLength(bitmapLength)
{
}

bool SupportedPagesCommand::send(SCSIDevice& device)
{
    // Zeroing before the transfer keeps a short reply from leaving codes from an earlier send in
    // the array.
    std::memset(m_reply, 0, sizeof m_reply);
    return LogSenseCommand::send(device);
}

bool SupportedPagesCommand::decode()
{
    // The 512-byte array covers both reply lengths in use, 260 and 512.
    markSupportedPages(m_reply, length(), m_bitmap, m_bitmapLength);
    return true;
}

// The allocation asks for 256 bytes while 260 are taken in. The 32-byte bitmap holds 256 bits, one
// for every one-byte page code.
ReadSupportedLogPages::ReadSupportedLogPages(void* bitmap) : SupportedPagesCommand(0, 256, 260, bitmap, BITMAP_LENGTH)
{
}

ReadNVMESupportedLogPages::ReadNVMESupportedLogPages(void* bitmap)
    : SupportedPagesCommand(CUMULATIVE_VALUES, 512, 512, bitmap, BITMAP_LENGTH)
{
}

ReadWLLPage::ReadWLLPage(void* buffer) : LogSenseCommand(CUMULATIVE_VALUES | WEAR_LEVEL_PAGE, 0, 4096, buffer, 260)
{
}

bool ReadWLLPage::decode()
{
    // Offsets 21, 36 and 44 are fixed positions within the 260-byte read. All other bytes stay in
    // wire order.
    ByteOrder::convertFromBigEndian16(reply() + 21);
    ByteOrder::convertFromBigEndian64(reply() + 36);
    ByteOrder::convertFromBigEndian64(reply() + 44);
    return true;
}

ReadWLLSmartPageParam0::ReadWLLSmartPageParam0(void* buffer)
    : LogSenseCommand(CUMULATIVE_VALUES | INFORMATIONAL_EXCEPTIONS_PAGE, 0, 16, buffer, 16)
{
}

ReadWLLSmartPageParam4::ReadWLLSmartPageParam4(void* buffer)
    : LogSenseCommand(CUMULATIVE_VALUES | INFORMATIONAL_EXCEPTIONS_PAGE, 4, 256, buffer, 12)
{
}

SCSILogSelect::SCSILogSelect(void* buffer, const std::uint32_t& length, std::uint8_t pageCode,
                             std::uint8_t subpageCode, std::uint8_t pcr, std::uint8_t sp, std::uint8_t pageControl)
    : CdbCommand(10, DIRECTION_OUT, buffer, length)
{
    m_cdb[0] = LOG_SELECT;
    // PCR goes to bit 1 and SP to bit 0. Byte 2 then takes the page control in bits 7-6 and the
    // page code in bits 5-0.
    m_cdb[1] = static_cast<std::uint8_t>(((pcr & 1) << 1) | (sp & 1));
    m_cdb[2] = static_cast<std::uint8_t>((pageControl << 6) | (pageCode & 0x3F));
    m_cdb[3] = subpageCode;
    // The parameter list length, cut to 16 bits, is written only when page and subpage are both 0.
    // Otherwise bytes 7-8 stay zero.
    if (pageCode == 0 && subpageCode == 0)
        ByteOrder::writeBigEndian16(m_cdb + 7, static_cast<std::uint16_t>(length));
}
