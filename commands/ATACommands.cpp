/*
 * Builds the request registers of individual ATA commands in their constructors: opcode, feature,
 * count, LBA bytes and data direction, plus cache flags for the sending layer. The sanitize
 * commands share one constructor that lays a six-byte signature into the LBA registers, and status
 * readings come from the returned registers. IDENTIFY DEVICE owns its buffer and fixes the byte
 * order in decodeReply, which execute calls only after a successful send.
 */
#include "commands/ATACommands.h"

#include "structures/ByteOrder.h"

#include <cstring>
#include <utility>

using namespace Interface::SysMod::Command;

namespace {

const std::uint8_t REQUEST_SENSE_DATA_EXT = 0x0B;
const std::uint8_t SANITIZE_DEVICE = 0xB4;
const std::uint8_t SANITIZE_STATUS_EXT = 0x00;
const std::uint8_t CRYPTO_SCRAMBLE_EXT = 0x11;
const std::uint8_t BLOCK_ERASE_EXT = 0x12;
const std::uint8_t OVERWRITE_EXT = 0x14;
const std::uint8_t CLEAR_SANITIZE_FAILED = 0x01;
const std::uint8_t READ_LOG_EXT = 0x2F;
const std::uint8_t IDENTIFY_DEVICE = 0xEC;
const std::uint8_t ERROR_ABRT = 0x04;
const std::uint8_t PROGRESS_VALID = 0x40;
// FAILURE MODE is count bit 4 for every sanitize method.
const std::uint8_t FAILURE_MODE = 0x10;

const std::uint8_t NO_SIGNATURE[6] = {0, 0, 0, 0, 0, 0};
const std::uint8_t OVERWRITE_SIGNATURE[6] = {0x4F, 0x57, 0, 0, 0, 0};       // "OW", pattern 0
const std::uint8_t CRYPTO_SIGNATURE[6] = {0, 0, 0x43, 0x72, 0x79, 0x70};    // "Cryp"
const std::uint8_t BLOCK_ERASE_SIGNATURE[6] = {0, 0, 0x42, 0x6B, 0x45, 0x72}; // "BkEr"

// Byte ranges of IDENTIFY DEVICE data whose 16-bit words hold text or a big-endian name.
const std::pair<std::uint32_t, std::uint32_t> SWAPPED_FIELDS[] = {{20, 40}, {54, 94}, {46, 54}, {216, 224}};
// Byte 200 is word 100, where the eight-byte maximum LBA field begins.
const std::uint32_t MAXIMUM_LBA_OFFSET = 200;

} // namespace

ATARequestSense::ATARequestSense()
{
    m_request.command = REQUEST_SENSE_DATA_EXT;
    m_request.direction = DIRECTION_NONE;
    m_bypassCache = true;
}

ATASanitizeCommand::ATASanitizeCommand(std::uint8_t feature, std::uint8_t count, const std::uint8_t (&signature)[6])
{
    m_request.command = SANITIZE_DEVICE;
    m_request.features = feature;
    m_request.count = count;
    m_request.lbaHighExt = signature[0];
    m_request.lbaMidExt = signature[1];
    m_request.lbaLowExt = signature[2];
    m_request.lbaHigh = signature[3];
    m_request.lbaMid = signature[4];
    m_request.lbaLow = signature[5];
    m_request.direction = DIRECTION_NONE;
    m_bypassCache = true;
}

bool ATASanitizeCommand::isAborted() const
{
    return (returned(RETURNED_ERROR) & ERROR_ABRT) != 0;
}

// The count is 0x11 with failure mode and 0x01 without. Because | binds tighter than ?:, the
// failure bit is or-ed onto the single pass before the choice is made.
ATASanitizeOverwrite::ATASanitizeOverwrite(bool failureMode)
    : ATASanitizeCommand(OVERWRITE_EXT, failureMode ? FAILURE_MODE | 0x01 : 0x01, OVERWRITE_SIGNATURE)
{
}

ATASanitizeCryptoScramble::ATASanitizeCryptoScramble(bool failureMode)
    : ATASanitizeCommand(CRYPTO_SCRAMBLE_EXT, failureMode ? FAILURE_MODE : 0x00, CRYPTO_SIGNATURE)
{
}

ATASanitizeBlockErase::ATASanitizeBlockErase(bool failureMode)
    : ATASanitizeCommand(BLOCK_ERASE_EXT, failureMode ? FAILURE_MODE : 0x00, BLOCK_ERASE_SIGNATURE)
{
}

ATAClearFailedSanitize::ATAClearFailedSanitize()
    : ATASanitizeCommand(SANITIZE_STATUS_EXT, CLEAR_SANITIZE_FAILED, NO_SIGNATURE)
{
    // Both status variants set the no-cache-update flag on top of the bypass flag that the
    // sanitize constructor sets.
    m_noCacheUpdate = true;
}

ATAGetSanitizeStatus::ATAGetSanitizeStatus() : ATASanitizeCommand(SANITIZE_STATUS_EXT, 0, NO_SIGNATURE)
{
    m_noCacheUpdate = true;
}

bool ATAGetSanitizeStatus::hasSenseData() const
{
    // 0x70 and 0x71 are the current and deferred fixed-format response codes; sense in descriptor
    // format does not count.
    return m_request.senseResponseCode == 0x70 || m_request.senseResponseCode == 0x71;
}

bool ATAGetSanitizeStatus::isProgressValid() const
{
    return (returned(RETURNED_LBA_47_40) & PROGRESS_VALID) != 0;
}

std::uint16_t ATAGetSanitizeStatus::getStatusFlags() const
{
    // COUNT(15:8) is the high byte, so bytes 0x80 and 0x01 give 0x8001.
    return static_cast<std::uint16_t>(returned(RETURNED_COUNT_HIGH) << 8 | returned(RETURNED_COUNT_LOW));
}

std::uint16_t ATAGetSanitizeStatus::getProgress() const
{
    // Bytes 0x40 and 0x00 give 0x4000.
    return static_cast<std::uint16_t>(returned(RETURNED_LBA_15_8) << 8 | returned(RETURNED_LBA_7_0));
}

ATAReadLogExt::ATAReadLogExt(std::uint8_t logAddress, std::uint8_t pageNumber, std::uint8_t pageCount, void* buffer,
                             const std::uint16_t& length)
    : m_logAddress(logAddress), m_pageNumber(pageNumber), m_pageCount(pageCount), m_logBuffer(buffer),
      m_logLength(length)
{
    m_request.command = READ_LOG_EXT;
    m_request.count = m_pageCount;
    // Only one byte each is placed for the log address and the page number, so page numbers above
    // 255 cannot be requested.
    m_request.lbaLow = m_logAddress;
    m_request.lbaMid = m_pageNumber;
    m_request.direction = DIRECTION_IN;
    m_request.data = m_logBuffer;
    // The length is 16 bits, so one read moves at most 65535 bytes. The buffer stays the caller's
    // and must outlive execute.
    m_request.dataLength = m_logLength;
    m_bypassCache = true;
}

ATAIdentify::ATAIdentify() : m_identifyData(DATA_LENGTH)
{
    m_request.command = IDENTIFY_DEVICE;
    m_request.direction = DIRECTION_IN;
    // The request points into m_identifyData, so decodeReply works on the same bytes the drive
    // filled.
    m_request.data = m_identifyData.get();
    m_request.dataLength = DATA_LENGTH;
    m_bypassCache = true;
}

void ATAIdentify::decodeReply()
{
    decodeIdentifyDeviceData(m_identifyData.get(), m_identifyData.byteSize());
}

void decodeIdentifyDeviceData(std::uint8_t* data, std::uint32_t held)
{
    // A short buffer is skipped entirely, so every offset used below, up to byte 207, lies inside
    // the data.
    if (data == nullptr || held < ATAIdentify::DATA_LENGTH)
        return;
    for (const auto& field : SWAPPED_FIELDS) {
        // Range {20, 40} swaps the pairs 20/21 through 38/39, which is ten swaps.
        for (std::uint32_t i = field.first; i + 1 < field.second; i += 2)
            std::swap(data[i], data[i + 1]);
    }
    std::uint64_t maximumLba;
    // memcpy moves the eight bytes at any alignment, and byteOrder64 decides the order that is
    // written back.
    std::memcpy(&maximumLba, data + MAXIMUM_LBA_OFFSET, sizeof maximumLba);
    maximumLba = byteOrder64(maximumLba);
    std::memcpy(data + MAXIMUM_LBA_OFFSET, &maximumLba, sizeof maximumLba);
}
