#pragma once

#include "commands/ScsiCommand.h"
#include "commands/Segments.h"
#include "common/ProcessMutex.h"

#include <cstdint>

// WRITE BUFFER with its CDB held by the command, so that it can be sent once per segment.
class SCSIWriteBuffer : public ScsiCommand {
public:
    SCSIWriteBuffer(std::uint8_t mode, const void* image, const std::uint32_t& length, std::uint8_t bufferId);

    // Points the request and the CDB at one piece of the image. Without data and length the
    // command sends no data.
    void setSegment(const void* data, const std::uint32_t& length, std::uint32_t offset);

    // One transfer as the request stands.
    bool send(SCSIDevice& device) override;
    // One transfer, repeated at once on UNIT ATTENTION (up to 11 in all) and after 50 ms on TASK
    // SET FULL (up to 12,001 in all). On giving up keeps the sense INFORMATION field.
    bool sendWithRetry(SCSIDevice& device);

    std::uint32_t getSenseInformation() const { return m_senseInformation; }

protected:
    std::uint8_t m_cdb[10];
    std::uint32_t m_senseInformation;

private:
    // The CDB carries offset and length in 24 bits; a piece that does not fit is not sent.
    bool m_segmentFits;
};

// Enclosure firmware through WRITE BUFFER: whole (modes 5 and 15), in segments under the
// process-wide flash mutex with a 50 ms pause after each whole segment (modes 1, 7 and 14), or
// as S-record text in batches of whole records (0x107 and 0x10E: modes 7 and 14). Every transfer
// goes with the retry rule. The result is that of the last transfer; an unknown mode, an empty
// image, a chunk size of 0 or a malformed S-record text sends nothing more and fails.
class FlashSESFirmware : public SCSIWriteBuffer {
public:
    FlashSESFirmware(const std::uint32_t& mode, const void* image, const std::uint32_t& imageLength,
                     const std::uint32_t& chunkSize, const std::uint8_t& bufferId);

    bool send(SCSIDevice& device) override;

    // At most one segmented enclosure transfer of the process is in flight at a time.
    static Common::Synchronization::ProcessMutex sm_flashMutex;

private:
    bool sendSegments(SCSIDevice& device);
    bool sendSRecords(SCSIDevice& device);

    FirmwareImage m_firmware;
};

// Drive firmware through WRITE BUFFER, without retries: whole (modes 4, 5 and 15) or in segments
// (modes 1, 6, 7 and 14). An unknown mode sends nothing and fails.
class FlashPhysicalDriveFirmware : public SCSIWriteBuffer {
public:
    FlashPhysicalDriveFirmware(const std::uint32_t& mode, const void* image, const std::uint32_t& imageLength,
                               const std::uint32_t& chunkSize, std::uint8_t bufferId);

    bool send(SCSIDevice& device) override;

private:
    FirmwareImage m_firmware;
};
