#pragma once

#include "commands/ScsiCommand.h"

#include <cstdint>

// A command whose CDB, direction and buffer are settled by its constructor: send makes one
// transfer and, when it succeeded, lets the class decode the reply where it lies.
class CdbCommand : public ScsiCommand {
public:
    bool send(SCSIDevice& device) override;

protected:
    // The CDB starts zero-filled; the constructor of the class writes its bytes.
    CdbCommand(std::uint8_t cdbLength, std::uint32_t direction, void* buffer, std::uint32_t length);

    virtual bool decode() { return true; }

    // READ BUFFER (0x3C) or WRITE BUFFER (0x3B) of a buffer, the length in 24 bits.
    void setBufferCdb(std::uint8_t opcode, std::uint8_t mode, std::uint8_t bufferId, std::uint32_t length);
    // RECEIVE DIAGNOSTIC RESULTS of one page.
    void setDiagnosticPageCdb(std::uint8_t page, std::uint16_t allocation);
    // A diagnostic page's length (bytes 2-3) and generation code (bytes 4-7) to host order.
    void convertDiagnosticPageHeader();

    std::uint8_t* reply() const { return static_cast<std::uint8_t*>(m_buffer); }
    std::uint32_t length() const { return m_length; }

    std::uint8_t m_cdb[16];

private:
    std::uint8_t m_cdbLength;
    std::uint32_t m_direction;
    void* m_buffer;
    std::uint32_t m_length;
};
