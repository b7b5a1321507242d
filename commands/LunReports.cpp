/*
 * Reads controller LUN lists in two transfers. The first transfer reads only the 8-byte header and
 * checks its format byte. The reported list length then sizes a buffer, capped at MAX_ENTRIES
 * entries, for the second transfer, and each whole entry is handed in order to takeEntry.
 * ReportLogicalLuns routes entries through addLun, which keeps 8-byte LUNs, or whole 24-byte
 * entries in the extended subclass; ReportPhysicalLunsType2 keeps 24-byte entries.
 */
#include "commands/LunReports.h"

#include "commands/BigEndian.h"

#include <cstring>
#include <vector>

using Interface::SysMod::Command::DIRECTION_IN;

namespace {

const std::uint8_t REPORT_LOGICAL_LUNS = 0xC2;
const std::uint8_t REPORT_PHYSICAL_LUNS = 0xC3;
const std::uint8_t PHYSICAL_FORMAT_2 = 0x02;
const std::uint32_t LIST_HEADER = 8;
const std::uint32_t SHORT_ENTRY = 8;
const std::uint32_t LONG_ENTRY = 24;
// Far above any controller's device count; keeps a wild list length from sizing the buffer.
const std::uint32_t MAX_ENTRIES = 65536;

} // namespace

std::uint32_t lunListEntries(const std::uint8_t* reply, std::uint32_t held, std::uint32_t entrySize)
{
    if (reply == nullptr || held < LIST_HEADER || entrySize == 0)
        return 0;
    // Integer division drops a partial entry. Example: a list length of 40 with 8-byte entries
    // lists 5, but with 32 bytes held only (32 - 8) / 8 = 3 fit, so 3 are returned.
    std::uint32_t listed = ByteOrder::readBigEndian32(reply) / entrySize;
    std::uint32_t fit = (held - LIST_HEADER) / entrySize;
    return listed < fit ? listed : fit;
}

LunListCommand::LunListCommand(std::uint8_t opcode, std::uint8_t format, std::uint32_t entrySize)
    : m_opcode(opcode), m_format(format), m_entrySize(entrySize)
{
}

bool LunListCommand::transferList(SCSIDevice& device, void* buffer, std::uint32_t length)
{
    // Byte 0 is the opcode and byte 1 the format (the extended flag or the physical format); bytes
    // 6-9 carry the allocation length and the remaining bytes stay zero.
    std::uint8_t cdb[12] = {m_opcode, m_format};
    ByteOrder::writeBigEndian32(cdb + 6, length);
    return transfer(device, cdb, sizeof cdb, DIRECTION_IN, buffer, length);
}

bool LunListCommand::readList(SCSIDevice& device)
{
    std::uint8_t header[LIST_HEADER] = {};
    if (!transferList(device, header, sizeof header) || header[4] != m_format)
        return false;
    // Computed in 64 bits so that a list length near 0xFFFFFFFF plus the header cannot wrap. For
    // 24-byte entries the cap is 8 + 65536 * 24 = 1,572,872 bytes.
    std::uint64_t size = std::uint64_t(ByteOrder::readBigEndian32(header)) + LIST_HEADER;
    const std::uint64_t cap = LIST_HEADER + std::uint64_t(MAX_ENTRIES) * m_entrySize;
    if (size > cap)
        size = cap;
    std::vector<std::uint8_t> reply(static_cast<std::size_t>(size), 0);
    // The header already passed its check, so a failed second read still returns true, with no
    // entry taken.
    if (!transferList(device, reply.data(), static_cast<std::uint32_t>(size)))
        return true;
    std::uint32_t entries = lunListEntries(reply.data(), static_cast<std::uint32_t>(size), m_entrySize);
    for (std::uint32_t i = 0; i < entries; ++i)
        takeEntry(reply.data() + LIST_HEADER + i * m_entrySize);
    return true;
}

ReportLogicalLuns::ReportLogicalLuns(std::uint8_t extended)
    : LunListCommand(REPORT_LOGICAL_LUNS, extended, extended != 0 ? LONG_ENTRY : SHORT_ENTRY)
{
}

ReportLogicalLuns::~ReportLogicalLuns() = default;

bool ReportLogicalLuns::send(SCSIDevice& device)
{
    return readList(device);
}

void ReportLogicalLuns::addLun(const std::uint8_t* entry)
{
    std::uint64_t lun;
    // The 8 bytes are copied as they lie in the reply, with no byte-order conversion.
    std::memcpy(&lun, entry, sizeof lun);
    m_luns.push_back(lun);
}

// An argument of 1 makes the base request the extended form with 24-byte entries, which reach the
// override of addLun.
ReportLogicalLunsEx::ReportLogicalLunsEx() : ReportLogicalLuns(1) {}

ReportLogicalLunsEx::~ReportLogicalLunsEx() = default;

void ReportLogicalLunsEx::addLun(const std::uint8_t* entry)
{
    ExtendedLunEntry copy;
    std::memcpy(copy.bytes, entry, sizeof copy.bytes);
    m_extendedLuns.push_back(copy);
}

ReportPhysicalLunsType2::ReportPhysicalLunsType2() : LunListCommand(REPORT_PHYSICAL_LUNS, PHYSICAL_FORMAT_2, LONG_ENTRY)
{
}

ReportPhysicalLunsType2::~ReportPhysicalLunsType2() = default;

bool ReportPhysicalLunsType2::send(SCSIDevice& device)
{
    return readList(device);
}

void ReportPhysicalLunsType2::takeEntry(const std::uint8_t* entry)
{
    ExtendedLunEntry copy;
    std::memcpy(copy.bytes, entry, sizeof copy.bytes);
    m_physicalLuns.push_back(copy);
}
