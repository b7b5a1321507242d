#pragma once

#include "commands/HostAttributes.h"
#include "commands/ScsiCommand.h"

#include <cstdint>
#include <string>

// The controller's reports for the hosts that see it (operation code 0x86), each under an
// 8-byte host identifier (zeros until set). They fill containers of the caller, which they clear
// first.
class HostReportCommand : public ScsiCommand {
public:
    void setIdentifier(const std::string& identifier) { m_identifier = identifier; }

protected:
    HostReportCommand(std::uint8_t serviceAction, std::uint32_t replyLength);

    // Clears the caller's container, reads the report and decodes it into the container; the
    // decoder's header value goes where `header` points. Without a container the reply is still
    // decoded, into a scratch one.
    template <typename Container, typename Value, typename Decoder>
    bool readInto(SCSIDevice& device, Container* target, Value* header, Decoder decode)
    {
        if (target != nullptr)
            target->clear();
        const std::uint8_t* reply = readReport(device);
        if (reply == nullptr)
            return false;
        Container scratch;
        Value value = 0;
        decode(reply, static_cast<std::uint32_t>(m_reply.size()), value, target != nullptr ? *target : scratch);
        if (header != nullptr)
            *header = value;
        return true;
    }

private:
    // The report into a zero-filled buffer of the send; null when the transfer failed.
    const std::uint8_t* readReport(SCSIDevice& device);

    std::string m_identifier;
    std::uint8_t m_serviceAction;
    std::string m_reply;
};

class SSP1ReportACL : public HostReportCommand {
public:
    SSP1ReportACL(std::uint8_t* replyFlag, Common::list<AclEntry>* entries);
    bool send(SCSIDevice& device) override;

private:
    std::uint8_t* m_replyFlag;
    Common::list<AclEntry>* m_entries;
};

class ReportHostAttributes : public HostReportCommand {
public:
    ReportHostAttributes(Common::list<HostAttributeRecord>* records, std::uint32_t* headerWord);
    bool send(SCSIDevice& device) override;

private:
    Common::list<HostAttributeRecord>* m_records;
    std::uint32_t* m_headerWord;
};

class ReportHostModes : public HostReportCommand {
public:
    ReportHostModes(Common::map<unsigned char, std::string>* modes, std::uint32_t* headerWord);
    bool send(SCSIDevice& device) override;

private:
    Common::map<unsigned char, std::string>* m_modes;
    std::uint32_t* m_headerWord;
};

// Sends the caller's host-attribute records (at most 127) under the two identifiers and a value
// (operation code 0x87).
class MaintainHostAttributes : public ScsiCommand {
public:
    MaintainHostAttributes(Common::list<HostAttributeRecord>* records, const std::string& secondIdentifier,
                           const std::uint32_t& value);

    void setIdentifier(const std::string& identifier) { m_identifier = identifier; }
    bool send(SCSIDevice& device) override;

private:
    std::string m_identifier;
    std::string m_secondIdentifier;
    Common::list<HostAttributeRecord>* m_records;
    std::uint32_t m_value;
};
