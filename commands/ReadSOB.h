#pragma once

#include "commands/ScsiCommand.h"

#include <cstdint>
#include <vector>

// The controller's buffer image read in two steps: 1,024 bytes whose word at bytes 8-11 gives
// the whole size, then that many bytes, again until the size read back is the one asked for.
// The size must hold its own word and fit the 24-bit length of READ BUFFER, and the controller
// gets a bounded number of tries to agree with itself. The last reply is kept until the next
// send or the command's end.
class ReadSOB : public ScsiCommand {
public:
    static const unsigned MAX_SIZE_READS = 8;

    ReadSOB();
    ~ReadSOB() override;

    bool send(SCSIDevice& device) override;

    const std::uint8_t* getBuffer() const { return m_buffer.empty() ? nullptr : m_buffer.data(); }
    std::uint32_t getBufferLength() const { return static_cast<std::uint32_t>(m_buffer.size()); }

private:
    bool readInto(SCSIDevice& device, std::vector<std::uint8_t>& reply, std::uint32_t size);

    std::vector<std::uint8_t> m_buffer;
};
