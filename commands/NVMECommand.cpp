/*
 * Builds NVMe admin reads and sends them to the driver. Each subclass allocates its reply buffer,
 * fills it with 0x55, and has setAdminRead write the opcode, namespace, buffer address, length and
 * command dword 10 into the request's command block. execute then copies the timeout into the
 * request, sends through the device, and calls decodeReply only when the send succeeded.
 */
#include "commands/NVMECommand.h"

#include <cstring>

using namespace Interface::SysMod::Command;

namespace {

// Offsets in the admin pass-through block.
const std::size_t OPCODE = 0;
const std::size_t NSID = 4;
const std::size_t ADDR = 24;
const std::size_t DATA_LEN = 36;
const std::size_t CDW10 = 40;

const std::uint8_t ADMIN_GET_LOG_PAGE = 0x02;
const std::uint8_t ADMIN_IDENTIFY = 0x06;
const std::uint32_t CNS_CONTROLLER = 1;
const std::uint32_t ALL_NAMESPACES = 0xFFFFFFFF;
const std::uint32_t HEALTH_LOG = 0x02;
const std::uint8_t UNWRITTEN = 0x55;

// Copies the value's bytes in host order at the given offset; memcpy needs no alignment at that
// offset.
template <typename T>
void put(std::uint8_t* block, std::size_t offset, T value)
{
    std::memcpy(block + offset, &value, sizeof value);
}

} // namespace

NVMECommand::NVMECommand() : m_request(), m_timeout(0) {}

NVMECommand::~NVMECommand() = default;

bool NVMECommand::send(NVMEDevice& device)
{
    return device.sendNVMe(*this);
}

bool NVMECommand::execute(NVMEDevice& device)
{
    // The timeout is copied at execute time, so setTimeout may be called at any point before
    // execute.
    m_request.timeout = m_timeout;
    bool sent = send(device);
    if (sent)
        decodeReply();
    return sent;
}

void NVMECommand::setAdminRead(std::uint8_t opcode, std::uint32_t nsid, void* buffer, std::uint32_t length,
                               std::uint32_t cdw10)
{
    std::uint8_t* block = m_request.command;
    block[OPCODE] = opcode;
    put<std::uint32_t>(block, NSID, nsid);
    // The address always takes 64 bits in the block, whatever the pointer width.
    put<std::uint64_t>(block, ADDR, reinterpret_cast<std::uintptr_t>(buffer));
    put<std::uint32_t>(block, DATA_LEN, length);
    put<std::uint32_t>(block, CDW10, cdw10);
    m_request.direction = DIRECTION_IN;
    m_request.dataLength = length;
}

NVMEIdentifyController::NVMEIdentifyController() : m_identifyData(DATA_LENGTH)
{
    std::memset(m_identifyData.get(), UNWRITTEN, DATA_LENGTH);
    // An nsid of 0 with a dword 10 of 1 asks for the controller data structure.
    setAdminRead(ADMIN_IDENTIFY, 0, m_identifyData.get(), DATA_LENGTH, CNS_CONTROLLER);
}

NVMEGetLogPage::NVMEGetLogPage() : m_logData(DATA_LENGTH)
{
    std::memset(m_logData.get(), UNWRITTEN, DATA_LENGTH);
    // Bits 16-31 of dword 10 hold the dword count less one. Example: 512 / 4 - 1 = 127, so dword
    // 10 becomes 0x007F0002.
    std::uint32_t dwordsLessOne = DATA_LENGTH / 4 - 1;
    setAdminRead(ADMIN_GET_LOG_PAGE, ALL_NAMESPACES, m_logData.get(), DATA_LENGTH, HEALTH_LOG | (dwordsLessOne << 16));
}
