/*
 * Runs an ATA command through the device's sendATA and keeps the registers that come back.
 * Subclasses fill the request in their constructors and may override send or decodeReply.
 */
#include "commands/ATACommand.h"

#include "common/HexText.h"

#include <cstring>

namespace {

const std::uint8_t STATUS_ERR = 0x01;

} // namespace

ATACommand::ATACommand()
    : m_returnedRegisters(), m_request(), m_noCacheUpdate(false), m_bypassCache(false), m_timeout(0)
{
}

ATACommand::~ATACommand() = default;

bool ATACommand::send(ATADevice& device)
{
    return device.sendATA(*this);
}

bool ATACommand::execute(ATADevice& device)
{
    std::memset(m_returnedRegisters, 0, sizeof m_returnedRegisters);
    // The timeout is copied on each execute, so setTimeout can be called at any time before it.
    m_request.timeout = m_timeout;
    bool sent = send(device);
    if (sent)
        decodeReply();
    // These are copied even after a failed send, so they show whatever the request held at that
    // point.
    std::memcpy(m_returnedRegisters, m_request.returnedRegisters, sizeof m_returnedRegisters);
    return sent;
}

std::string ATACommand::getReturnedRegistersText() const
{
    return Common::toHexString(m_returnedRegisters, RETURNED_REGISTERS, " ");
}

bool ATACommand::hasErrorStatus() const
{
    return (returned(RETURNED_STATUS) & STATUS_ERR) != 0;
}
