/*
 * Drives one SCSI command through the transport. execute resets the status and lends the request a
 * stack sense buffer and the timeout. It then calls the virtual send and turns the request's out
 * fields and sense into the completion that takeCompletion keeps. The default send is one transfer
 * of the request as it stands. Subclasses use prepare and transfer to point the request at their
 * own CDB, and readBuffer builds its READ BUFFER CDB on its own stack.
 */
#include "commands/ScsiCommand.h"

#include "commands/BigEndian.h"
#include "commands/ReadBufferImage.h"
#include "commands/SenseData.h"

#include <cstring>

using Interface::SysMod::Command::DIRECTION_IN;

namespace {

const std::uint8_t READ_BUFFER = 0x3C;
const std::uint8_t READ_BUFFER_DATA_MODE = 0x05;
const std::uint32_t MAX_LENGTH_24 = 0xFFFFFF;

} // namespace

ScsiCommand::ScsiCommand() : m_request(), m_noCacheUpdate(false), m_bypassCache(false), m_timeout(0)
{
}

ScsiCommand::~ScsiCommand() = default;

bool ScsiCommand::execute(SCSIDevice& device)
{
    clearStatus();

    std::uint8_t sense[SENSE_LENGTH] = {};
    m_request.sense = sense;
    m_request.senseLength = SENSE_LENGTH;
    m_request.timeout = static_cast<std::uint32_t>(m_timeout);

    bool sent = send(device);
    // Read after send because an override may point the request at its own sense buffer; only this
    // function's local buffer is detached below.
    const void* usedSense = m_request.sense;
    std::uint32_t usedSenseLength = m_request.senseLength;
    // The sense buffer ends with this call; leave no pointer to it behind.
    if (m_request.sense == sense) {
        m_request.sense = nullptr;
        m_request.senseLength = 0;
    }

    // readCompletion copies the sense fields while the local buffer still exists, so the kept
    // completion does not depend on it.
    return takeCompletion(readCompletion(sent, m_request.lowLevelStatus, m_request.commandStatus, m_request.scsiStatus,
                                         usedSense, usedSenseLength));
}

bool ScsiCommand::send(SCSIDevice& device)
{
    return transfer(device);
}

void ScsiCommand::prepare(const std::uint8_t* cdb, std::uint8_t cdbLength, std::uint32_t direction, void* data,
                          std::uint32_t dataLength)
{
    m_request.cdb = cdb;
    m_request.cdbLength = cdbLength;
    m_request.direction = direction;
    m_request.data = data;
    m_request.dataLength = dataLength;
}

bool ScsiCommand::transfer(SCSIDevice& device)
{
    // A delivered command that ends in any nonzero SCSI status, such as CHECK CONDITION, still
    // returns false.
    return device.sendSCSI(*this) && m_request.scsiStatus == 0;
}

bool ScsiCommand::transfer(SCSIDevice& device, const std::uint8_t* cdb, std::uint8_t cdbLength,
                           std::uint32_t direction, void* data, std::uint32_t dataLength)
{
    prepare(cdb, cdbLength, direction, data, dataLength);
    return transfer(device);
}

bool ScsiCommand::readBuffer(SCSIDevice& device, void* buffer, const std::uint32_t& length)
{
    // For example, a length of 0x1000010 sends and reads only 0x10 bytes.
    std::uint32_t sent = length & MAX_LENGTH_24;
    // Bytes 2-5 stay zero: buffer ID 0 and buffer offset 0. The allocation length goes into bytes
    // 6-8.
    std::uint8_t cdb[10] = {READ_BUFFER, READ_BUFFER_DATA_MODE};
    ByteOrder::writeBigEndian24(cdb + 6, sent);
    if (!transfer(device, cdb, sizeof cdb, DIRECTION_IN, buffer, sent))
        return false;
    // Converted only after a successful transfer, and only over the bytes requested.
    convertMarkedImage(static_cast<std::uint8_t*>(buffer), sent);
    return true;
}
