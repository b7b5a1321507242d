/*
 * Builds one logical-drive block request in the constructor and sends it through the device;
 * execute and send both check the request's low-level status, so a send can fail either through
 * the device call or through that status.
 */
#include "commands/LogicalIOCommand.h"

using namespace Interface::SysMod::Command;

LogicalIOCommand::LogicalIOCommand(bool write, void* data, std::uint32_t size, std::uint16_t count,
                                   std::uint64_t lba)
    : m_request()
{
    m_request.direction = write ? DIRECTION_OUT : DIRECTION_IN;
    m_request.lba = lba;
    m_request.data = data;
    m_request.dataLength = size;
    m_request.blockCount = count;
}

LogicalIOCommand::~LogicalIOCommand() = default;

bool LogicalIOCommand::execute(LogicalIODevice& device)
{
    // Cleared before sending so that a status left by an earlier execute of this same command
    // cannot count against this one.
    m_request.lowLevelStatus = 0;
    bool sent = send(device);
    return m_request.lowLevelStatus == 0 && sent;
}

bool LogicalIOCommand::send(LogicalIODevice& device)
{
    return device.sendLogicalIO(*this) && m_request.lowLevelStatus == 0;
}
