/*
 * Builds the 16-byte CDBs of the host report (0x86) and host maintain (0x87) commands. Each report
 * subclass fixes a service action and a reply size. Its send passes readInto the caller's
 * container, the header pointer and a decoder. readInto then calls readReport, which zeroes and
 * fills m_reply, and decodes the result. MaintainHostAttributes encodes the caller's records into
 * a parameter list and sends that out instead.
 */
#include "commands/HostAttributeCommands.h"

#include "commands/BigEndian.h"
#include "common/DebugLog.h"

using namespace Interface::SysMod::Command;

namespace {

const std::uint8_t HOST_REPORT = 0x86;
const std::uint8_t HOST_MAINTAIN = 0x87;
const std::uint8_t ACL_SERVICE = 0x00;
const std::uint8_t HOST_MODES_SERVICE = 0x18;
const std::uint8_t HOST_ATTRIBUTES_SERVICE = 0x19;
// Each reply size is the 8-byte header plus the list's maximum number of records, so the ACL reply
// is 8 + 64 × 40 = 2568 bytes.
const std::uint32_t ACL_REPLY = HOST_LIST_HEADER + MAX_ACL_ENTRIES * ACL_ENTRY;
const std::uint32_t HOST_ATTRIBUTES_REPLY = HOST_LIST_HEADER + MAX_HOST_ATTRIBUTE_RECORDS * HOST_ATTRIBUTE_RECORD;
const std::uint32_t HOST_MODES_REPLY = HOST_LIST_HEADER + MAX_HOST_MODES * HOST_MODE_RECORD;

} // namespace

HostReportCommand::HostReportCommand(std::uint8_t serviceAction, std::uint32_t replyLength)
    : m_serviceAction(serviceAction), m_reply(replyLength, '\0')
{
}

const std::uint8_t* HostReportCommand::readReport(SCSIDevice& device)
{
    // Zeroing before every send makes bytes the device does not return read as 0, because the
    // decoders are given the whole buffer size as the bytes held.
    m_reply.assign(m_reply.size(), '\0');
    std::uint8_t* reply = reinterpret_cast<std::uint8_t*>(&m_reply[0]);
    // The service action takes the low five bits of byte 1, the identifier takes bytes 2-9 and the
    // allocation length takes bytes 10-13.
    std::uint8_t cdb[16] = {HOST_REPORT, static_cast<std::uint8_t>(m_serviceAction & 0x1F)};
    copyIdentifier(cdb + 2, m_identifier);
    std::uint32_t length = static_cast<std::uint32_t>(m_reply.size());
    ByteOrder::writeBigEndian32(cdb + 10, length);
    if (!transfer(device, cdb, sizeof cdb, DIRECTION_IN, reply, length))
        return nullptr;
    return reply;
}

SSP1ReportACL::SSP1ReportACL(std::uint8_t* replyFlag, Common::list<AclEntry>* entries)
    : HostReportCommand(ACL_SERVICE, ACL_REPLY), m_replyFlag(replyFlag), m_entries(entries)
{
}

bool SSP1ReportACL::send(SCSIDevice& device)
{
    // The lambda fits decodeAclEntries to the call shape that readInto uses, and logs a label
    // before decoding.
    auto decode = [](const std::uint8_t* reply, std::uint32_t held, std::uint8_t& flag,
                     Common::list<AclEntry>& entries) {
        DebugLogPrintf("Data Buffer: ");
        decodeAclEntries(reply, held, flag, entries);
    };
    return readInto(device, m_entries, m_replyFlag, decode);
}

ReportHostAttributes::ReportHostAttributes(Common::list<HostAttributeRecord>* records, std::uint32_t* headerWord)
    : HostReportCommand(HOST_ATTRIBUTES_SERVICE, HOST_ATTRIBUTES_REPLY), m_records(records), m_headerWord(headerWord)
{
}

bool ReportHostAttributes::send(SCSIDevice& device)
{
    return readInto(device, m_records, m_headerWord, decodeHostAttributes);
}

ReportHostModes::ReportHostModes(Common::map<unsigned char, std::string>* modes, std::uint32_t* headerWord)
    : HostReportCommand(HOST_MODES_SERVICE, HOST_MODES_REPLY), m_modes(modes), m_headerWord(headerWord)
{
}

bool ReportHostModes::send(SCSIDevice& device)
{
    return readInto(device, m_modes, m_headerWord, decodeHostModes);
}

MaintainHostAttributes::MaintainHostAttributes(Common::list<HostAttributeRecord>* records,
                                               const std::string& secondIdentifier, const std::uint32_t& value)
    : m_secondIdentifier(secondIdentifier), m_records(records), m_value(value)
{
}

bool MaintainHostAttributes::send(SCSIDevice& device)
{
    // When no records are given, an empty list is encoded, so the 28-byte header is still sent.
    Common::list<HostAttributeRecord> none;
    std::string list =
        encodeHostAttributes(m_identifier, m_secondIdentifier, m_value, m_records != nullptr ? *m_records : none);
    // Bytes 2-9 stay zero here because the identifiers travel in the parameter list. Bytes 10-13
    // give that list's length, 28 + 40 per record.
    std::uint8_t cdb[16] = {HOST_MAINTAIN, HOST_ATTRIBUTES_SERVICE};
    ByteOrder::writeBigEndian32(cdb + 10, static_cast<std::uint32_t>(list.size()));
    return transfer(device, cdb, sizeof cdb, DIRECTION_OUT, &list[0], static_cast<std::uint32_t>(list.size()));
}
