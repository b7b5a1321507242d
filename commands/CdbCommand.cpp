#include "commands/CdbCommand.h"

CdbCommand::CdbCommand(std::uint8_t cdbLength, std::uint32_t direction, void* buffer, std::uint32_t length)
    : m_cdb(), m_cdbLength(cdbLength), m_direction(direction), m_buffer(buffer), m_length(length)
{
}

bool CdbCommand::send(SCSIDevice& device)
{
    if (!transfer(device, m_cdb, m_cdbLength, m_direction, m_buffer, m_length))
        return false;
    return decode();
}
