#include "commands/ModeSense10.h"

#include "commands/BigEndian.h"
#include "commands/ModePages.h"

#include <algorithm>
#include <vector>

using Interface::SysMod::Command::DIRECTION_IN;

namespace {

const std::uint8_t MODE_SENSE_10 = 0x5A;
const std::uint8_t ALL_PAGES = 0x3F;

// The calling thread's reply buffer, zero-filled: a new 63 KiB buffer for every drive's read
// cost its pages anew each time.
std::uint8_t* zeroedReplyBuffer()
{
    thread_local std::vector<std::uint8_t> buffer(ModeSense10::REPLY_LENGTH);
    std::fill(buffer.begin(), buffer.end(), 0);
    return buffer.data();
}

} // namespace

ModeSense10::ModeSense10() = default;

ModeSense10::~ModeSense10() = default;

bool ModeSense10::send(SCSIDevice& device)
{
    m_header.clear();
    m_pages.clear();
    std::uint8_t* reply = zeroedReplyBuffer();
    std::uint8_t cdb[10] = {MODE_SENSE_10, 0, ALL_PAGES};
    ByteOrder::writeBigEndian16(cdb + 7, REPLY_LENGTH);
    if (!transfer(device, cdb, sizeof cdb, DIRECTION_IN, reply, REPLY_LENGTH))
        return false;
    return decodeModePages(reply, REPLY_LENGTH, m_header, m_pages);
}
