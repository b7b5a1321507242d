#include "sysmod/discovery/LunReport.h"

#include "sysmod/transport/BlockBytes.h"
#include "sysmod/transport/SendEntryPoints.h"

#include <algorithm>

namespace {

const std::uint32_t REPORT_TIMEOUT = 1000; // seconds

// The controller took the command: a data underrun or overrun still counts as done.
bool Completed(const Interface::SysMod::Command::SCSIRequest& request)
{
    return request.scsiStatus == 0 &&
           (request.commandStatus == 0 || request.commandStatus == 2 || request.commandStatus == 3);
}

} // namespace

namespace Interface {
namespace SysMod {
namespace Discovery {

bool LunReport::Send(const std::string& controller, std::uint8_t opcode, std::uint8_t form, std::uint32_t length)
{
    std::uint8_t cdb[12] = {opcode, form};
    BlockBytes::putBig32(cdb + 6, length);
    m_reply.assign(length, 0);
    m_allocationLengths.push_back(length);
    Command::SCSIRequest request = {};
    request.direction = Command::DIRECTION_IN;
    request.timeout = REPORT_TIMEOUT;
    request.cdb = cdb;
    request.cdbLength = sizeof cdb;
    request.data = m_reply.data();
    request.dataLength = length;
    if (!SendSCSICommand(controller, request) || !Completed(request))
        return false;
    // What did not arrive is not read: the buffer's zero fill would read as devices.
    m_received = length - std::min(request.residual, length);
    return true;
}

bool LunReport::Read(const std::string& controller, std::uint8_t opcode, std::uint8_t form)
{
    m_count = 0;
    m_allocationLengths.clear();
    if (!Send(controller, opcode, form, HEADER_SIZE))
        return false;
    const std::uint32_t announced = std::min(BlockBytes::big32(m_reply.data()), MAX_LIST_LENGTH);
    if (announced / ENTRY_SIZE == 0)
        return false;
    const std::uint32_t length = static_cast<std::uint32_t>(announced + HEADER_SIZE);
    if (!Send(controller, opcode, form, length))
        return false;
    // The list may have shrunk between the sends; it is never read past what the first
    // reply announced or the buffer holds.
    const std::uint32_t listed = std::min(announced, BlockBytes::big32(m_reply.data()));
    const std::size_t received = m_received > HEADER_SIZE ? m_received - HEADER_SIZE : 0;
    m_count = std::min<std::size_t>({listed, m_reply.size() - HEADER_SIZE, received}) / ENTRY_SIZE;
    return m_count > 0;
}

} // namespace Discovery
} // namespace SysMod
} // namespace Interface
