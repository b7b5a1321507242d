/*
 * Sends DOWNLOAD MICROCODE to an ATA drive behind a SCSI device, inside a 16-byte pass-through
 * CDB. setSegment points the request at one piece and writes its block count and offset into the
 * CDB. send refuses a piece that setSegment found not to fit, and transfers any other. The
 * firmware subclass uses its mode to choose between one whole-image transfer and pieces handed out
 * by sendInSegments.
 */
#include "commands/ATADownloadMicrocode.h"

#include "commands/Segments.h"

using namespace Interface::SysMod::Command;

namespace {

const std::uint8_t ATA_PASS_THROUGH_16 = 0x85;
const std::uint8_t PIO_DATA_OUT = 0x0A;        // protocol 5, no 48-bit extension
const std::uint8_t LENGTH_IN_BLOCKS_OUT = 0x06; // to the device, blocks, from the count field
const std::uint8_t DOWNLOAD_MICROCODE = 0x92;
const std::uint32_t MAX_BLOCKS = 0xFFFF;
const std::uint32_t DEFAULT_MODE = 3;

} // namespace

SCSIATADownloadMicrocode::SCSIATADownloadMicrocode(std::uint8_t subcommand, const void* image,
                                                   const std::uint32_t& length)
    : m_cdb{ATA_PASS_THROUGH_16, PIO_DATA_OUT, LENGTH_IN_BLOCKS_OUT, 0, subcommand}, m_segmentFits(true)
{
    m_cdb[14] = DOWNLOAD_MICROCODE;
    m_request.direction = DIRECTION_OUT;
    setSegment(image, length, 0);
}

void SCSIATADownloadMicrocode::setSegment(const void* data, const std::uint32_t& length, std::uint32_t offset)
{
    m_request.data = const_cast<void*>(data);
    m_request.dataLength = length;
    std::uint32_t blocks = length / BLOCK;
    std::uint32_t offsetBlocks = offset / BLOCK;
    // A 1000-byte piece, or one of 32 MiB (65536 blocks), fails this test, yet the CDB bytes below
    // are still written.
    m_segmentFits = length % BLOCK == 0 && offset % BLOCK == 0 && blocks <= MAX_BLOCKS && offsetBlocks <= MAX_BLOCKS;
    // The block count's low byte goes in COUNT(7:0) and its high byte in LBA(7:0); the offset goes
    // in LBA(15:8) and LBA(23:16). A 128 KiB piece at offset 64 KiB gives 0x00, 0x01, 0x80, 0x00.
    m_cdb[6] = static_cast<std::uint8_t>(blocks);
    m_cdb[8] = static_cast<std::uint8_t>(blocks >> 8);
    m_cdb[10] = static_cast<std::uint8_t>(offsetBlocks);
    m_cdb[12] = static_cast<std::uint8_t>(offsetBlocks >> 8);
}

bool SCSIATADownloadMicrocode::send(SCSIDevice& device)
{
    if (!m_segmentFits)
        return false;
    // The CDB pointer and the direction are set again on every send, before transfer uses the
    // request.
    m_request.cdb = m_cdb;
    m_request.cdbLength = sizeof m_cdb;
    m_request.direction = DIRECTION_OUT;
    return transfer(device);
}

FlashATAPhysicalDriveFirmware::FlashATAPhysicalDriveFirmware(const void* image, const std::uint32_t& imageLength,
                                                             const std::uint32_t& chunkSize)
    : FlashATAPhysicalDriveFirmware(DEFAULT_MODE, image, imageLength, chunkSize)
{
}

FlashATAPhysicalDriveFirmware::FlashATAPhysicalDriveFirmware(const std::uint32_t& mode, const void* image,
                                                             const std::uint32_t& imageLength,
                                                             const std::uint32_t& chunkSize)
    : SCSIATADownloadMicrocode(static_cast<std::uint8_t>(mode), image, imageLength),
      m_firmware{mode, static_cast<const std::uint8_t*>(image), imageLength, chunkSize}
{
}

bool FlashATAPhysicalDriveFirmware::send(SCSIDevice& device)
{
    // The switch tests the whole mode while the CDB took only its low byte, so a mode such as
    // 0x103 fails here.
    switch (m_firmware.mode) {
    case 0x07:
    case 0x0F:
        setSegment(m_firmware.bytes, m_firmware.length, 0);
        return SCSIATADownloadMicrocode::send(device);
    case 0x03:
    case 0x0E: {
        // The lambda ignores its last argument, and each piece is described and sent as a transfer
        // of its own.
        auto piece = [&](const std::uint8_t* data, std::uint32_t length, std::uint32_t offset, bool) {
            setSegment(data, length, offset);
            return SCSIATADownloadMicrocode::send(device);
        };
        return sendInSegments(m_firmware, piece);
    }
    default:
        return false;
    }
}
