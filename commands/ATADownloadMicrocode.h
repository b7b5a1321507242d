#pragma once

#include "commands/ScsiCommand.h"
#include "commands/Segments.h"

#include <cstdint>

// ATA DOWNLOAD MICROCODE carried in an ATA PASS-THROUGH(16) CDB, PIO data-out, the length and the
// buffer offset in 512-byte blocks. A piece that is not whole blocks, or whose block count or
// offset needs more than 16 bits, cannot be described by the CDB and is not sent.
class SCSIATADownloadMicrocode : public ScsiCommand {
public:
    static const std::uint32_t BLOCK = 512;

    SCSIATADownloadMicrocode(std::uint8_t subcommand, const void* image, const std::uint32_t& length);

    void setSegment(const void* data, const std::uint32_t& length, std::uint32_t offset);
    // One transfer as the request stands.
    bool send(SCSIDevice& device) override;

protected:
    std::uint8_t m_cdb[16];

private:
    bool m_segmentFits;
};

// Drive firmware through DOWNLOAD MICROCODE: whole (subcommands 7 and 15) or in segments
// (3 and 14). The subcommand is the low byte of the mode, 3 when none is given. An unknown mode,
// an empty image or a chunk size of 0 sends nothing and fails.
class FlashATAPhysicalDriveFirmware : public SCSIATADownloadMicrocode {
public:
    FlashATAPhysicalDriveFirmware(const void* image, const std::uint32_t& imageLength, const std::uint32_t& chunkSize);
    FlashATAPhysicalDriveFirmware(const std::uint32_t& mode, const void* image, const std::uint32_t& imageLength,
                                  const std::uint32_t& chunkSize);

    bool send(SCSIDevice& device) override;

private:
    FirmwareImage m_firmware;
};
