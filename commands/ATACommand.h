#pragma once

#include "core/transports/Transports.h"
#include "sysmod/requests/Requests.h"

#include <cstdint>
#include <string>

// The root of the ATA commands carried in ATA PASS-THROUGH(16): the task-file registers to send
// and the 11 registers the drive returns. The outcome is execute's bool and those registers;
// there is no status decoding.
class ATACommand {
public:
    // Positions in the returned registers, in the order of the ATA status return descriptor.
    enum ReturnedRegister {
        RETURNED_ERROR = 0,
        RETURNED_COUNT_HIGH = 1,
        RETURNED_COUNT_LOW = 2,
        RETURNED_LBA_31_24 = 3,
        RETURNED_LBA_7_0 = 4,
        RETURNED_LBA_39_32 = 5,
        RETURNED_LBA_15_8 = 6,
        RETURNED_LBA_47_40 = 7,
        RETURNED_LBA_23_16 = 8,
        RETURNED_DEVICE = 9,
        RETURNED_STATUS = 10,
        RETURNED_REGISTERS = 11,
    };

    ATACommand();
    virtual ~ATACommand();

    ATACommand(const ATACommand&) = delete;
    ATACommand& operator=(const ATACommand&) = delete;

    void setNoCacheUpdate(const bool& value) { m_noCacheUpdate = value; }
    void setBypassCache(const bool& value) { m_bypassCache = value; }
    void setTimeout(const std::uint32_t& seconds) { m_timeout = seconds; }
    bool getNoCacheUpdate() const { return m_noCacheUpdate; }
    bool getBypassCache() const { return m_bypassCache; }
    Interface::SysMod::Command::ATARequest* getRequest() { return &m_request; }

    // Sends the command; on success decodes the reply. The returned registers are copied
    // whatever the outcome.
    bool execute(ATADevice& device);

    // The 11 returned registers as two-digit upper-case hexadecimal joined by blanks.
    std::string getReturnedRegistersText() const;

    // Bit 0 (ERR) of the returned status.
    bool hasErrorStatus() const;

protected:
    virtual void decodeReply() {}
    virtual bool send(ATADevice& device);

    std::uint8_t returned(ReturnedRegister which) const { return m_request.returnedRegisters[which]; }

    std::uint8_t m_returnedRegisters[RETURNED_REGISTERS];
    Interface::SysMod::Command::ATARequest m_request;
    bool m_noCacheUpdate;
    bool m_bypassCache;
    std::uint32_t m_timeout;
};
