/*
 * Runs one SMP exchange: execute zeroes the low-level status first, then succeeds only when send
 * succeeded and that status stayed 0.
 */
#include "commands/SMPCommand.h"

SMPCommand::SMPCommand() : m_request() {}

SMPCommand::~SMPCommand() = default;

bool SMPCommand::execute(SCSIDevice& device)
{
    // Cleared before the send, so a code left by an earlier execution cannot fail this one.
    m_request.lowLevelStatus = 0;
    bool sent = send(device);
    return m_request.lowLevelStatus == 0 && sent;
}

bool SMPCommand::send(SCSIDevice& device)
{
    return device.sendSMP(*this) && m_request.lowLevelStatus == 0;
}
