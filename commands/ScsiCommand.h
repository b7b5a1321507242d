#pragma once

#include "commands/SCSIStatus.h"
#include "core/transports/Transports.h"
#include "sysmod/requests/Requests.h"

#include <cstdint>

// The root of every SCSI command: the request handed to the transport, the two cache flags and
// the timeout, and the rule that turns a completed request into a status. A concrete command
// builds its CDB and decodes its reply in send; operations only call execute.
class ScsiCommand : public SCSIStatus {
public:
    static const std::uint32_t SENSE_LENGTH = 32;

    ScsiCommand();
    ~ScsiCommand() override;

    ScsiCommand(const ScsiCommand&) = delete;
    ScsiCommand& operator=(const ScsiCommand&) = delete;

    void setNoCacheUpdate(const bool& value) { m_noCacheUpdate = value; }
    void setBypassCache(const bool& value) { m_bypassCache = value; }
    void setTimeout(const int& seconds) { m_timeout = seconds; }
    bool getNoCacheUpdate() const { return m_noCacheUpdate; }
    bool getBypassCache() const { return m_bypassCache; }
    Interface::SysMod::Command::SCSIRequest& getRequest() { return m_request; }

    // Sends the command and fills the status. True when nothing was reported, or when the
    // controller reported a data underrun or overrun.
    bool execute(SCSIDevice& device);

    // The request as it stands, sent once.
    virtual bool send(SCSIDevice& device);

protected:
    // Points the request at a CDB and a data buffer; the CDB must outlive the transfer.
    void prepare(const std::uint8_t* cdb, std::uint8_t cdbLength, std::uint32_t direction, void* data,
                 std::uint32_t dataLength);
    // One transfer of the request: delivered, and SCSI status 0.
    bool transfer(SCSIDevice& device);
    bool transfer(SCSIDevice& device, const std::uint8_t* cdb, std::uint8_t cdbLength,
                  std::uint32_t direction, void* data, std::uint32_t dataLength);

    // READ BUFFER mode 5, buffer 0, through this command's request; a marked big-endian image
    // is turned to host order. Only the low 24 bits of the length are sent and read.
    bool readBuffer(SCSIDevice& device, void* buffer, const std::uint32_t& length);

    Interface::SysMod::Command::SCSIRequest m_request;
    bool m_noCacheUpdate;
    bool m_bypassCache;
    int m_timeout;
};
