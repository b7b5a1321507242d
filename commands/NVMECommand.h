#pragma once

#include "core/transports/Transports.h"
#include "common/CopyPtr.h"
#include "sysmod/requests/Requests.h"

#include <cstdint>

// The root of the NVMe admin commands, handed to the driver as they stand. A command the drive
// completes with an error status counts as failed.
class NVMECommand {
public:
    NVMECommand();
    virtual ~NVMECommand();

    NVMECommand(const NVMECommand&) = delete;
    NVMECommand& operator=(const NVMECommand&) = delete;

    void setTimeout(const std::uint32_t& seconds) { m_timeout = seconds; }
    Interface::SysMod::Command::NVMERequest* getRequest() { return &m_request; }

    bool execute(NVMEDevice& device);

protected:
    virtual void decodeReply() {}
    virtual bool send(NVMEDevice& device);

    // Fills the admin command block for a read of `length` bytes into `buffer`.
    void setAdminRead(std::uint8_t opcode, std::uint32_t nsid, void* buffer, std::uint32_t length,
                      std::uint32_t cdw10);

    Interface::SysMod::Command::NVMERequest m_request;
    std::uint32_t m_timeout;
};

// IDENTIFY, controller data structure (CNS 1), 4,096 bytes; bytes the drive does not write stay
// 0x55.
class NVMEIdentifyController : public NVMECommand {
public:
    static const std::uint32_t DATA_LENGTH = 4096;

    NVMEIdentifyController();

    const std::uint8_t* getIdentifyData() const { return m_identifyData.get(); }

private:
    Common::copy_ptr<unsigned char> m_identifyData;
};

// GET LOG PAGE of the SMART / health information log for all namespaces, 512 bytes; bytes the
// drive does not write stay 0x55.
class NVMEGetLogPage : public NVMECommand {
public:
    static const std::uint32_t DATA_LENGTH = 512;

    NVMEGetLogPage();

    const std::uint8_t* getLogData() const { return m_logData.get(); }

private:
    Common::copy_ptr<unsigned char> m_logData;
};
