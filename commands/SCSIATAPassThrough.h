#pragma once

#include "commands/ScsiCommand.h"

#include <cstdint>

// An ATA command in an ATA PASS-THROUGH(16) CDB whose bytes 1-15 a subclass writes. With a sense
// buffer the returned descriptor lands in the caller's buffer instead of the command's own.
class SCSIATAPassThrough : public ScsiCommand {
public:
    SCSIATAPassThrough(void* data, const std::uint16_t& length, void* sense, const std::uint16_t& senseLength);

    bool send(SCSIDevice& device) override;

protected:
    // Fills CDB bytes 1-15 and the request's direction.
    virtual void buildCommand(std::uint8_t* cdb, Interface::SysMod::Command::SCSIRequest& request) = 0;

private:
    void* m_data;
    std::uint16_t m_length;
    void* m_sense;
    std::uint16_t m_senseLength;
    std::uint8_t m_cdb[16];
};
