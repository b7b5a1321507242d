/*
 * Sends firmware images with WRITE BUFFER. SCSIWriteBuffer keeps its own 10-byte CDB, so
 * setSegment can rewrite the offset and length before each transfer, and sendWithRetry wraps one
 * transfer in the UNIT ATTENTION and TASK SET FULL retry rule. FlashSESFirmware picks whole,
 * segmented or S-record sending by its full mode value; FlashPhysicalDriveFirmware sends whole or
 * in segments without retries. Only the mode's low byte reaches CDB byte 1, so higher bits such as
 * the S-record flag only choose the path.
 */
#include "commands/WriteBuffer.h"

#include "commands/BigEndian.h"
#include "commands/SRecordText.h"
#include "commands/Segments.h"
#include "commands/SenseData.h"
#include "common/DebugLog.h"
#include "common/ScopedMutexLock.h"
#include "common/Timer.h"

#include <cstring>

using namespace Interface::SysMod::Command;

namespace {

const std::uint8_t WRITE_BUFFER = 0x3B;
const std::uint32_t MAX_FIELD_24 = 0xFFFFFF;
const std::uint8_t UNIT_ATTENTION = 0x06;
const std::uint8_t TASK_SET_FULL = 0x28;
const unsigned MAX_UNIT_ATTENTIONS = 10;
const std::uint32_t MAX_QUEUE_FULL = 12000;
const unsigned SEGMENT_PAUSE_MS = 50;
// A batch closes once it reaches this many characters, so its last record can carry it past
// 0x2C00.
const std::uint32_t SRECORD_BATCH = 0x2C00;
// Added to mode 7 or 14 to select S-record sending; the cast in the constructor drops it from the
// CDB.
const std::uint32_t SRECORD_FLAG = 0x100;

} // namespace

Common::Synchronization::ProcessMutex FlashSESFirmware::sm_flashMutex;

SCSIWriteBuffer::SCSIWriteBuffer(std::uint8_t mode, const void* image, const std::uint32_t& length,
                                 std::uint8_t bufferId)
    : m_cdb{WRITE_BUFFER, mode, bufferId}, m_senseInformation(0), m_segmentFits(true)
{
    m_request.cdb = m_cdb;
    m_request.cdbLength = sizeof m_cdb;
    // The first segment is the whole image at offset 0, which is what the whole-image modes send.
    setSegment(image, length, 0);
}

void SCSIWriteBuffer::setSegment(const void* data, const std::uint32_t& length, std::uint32_t offset)
{
    m_request.data = const_cast<void*>(data);
    m_request.dataLength = length;
    // A data phase is dropped only when both the pointer is null and the length is 0.
    m_request.direction = (data != nullptr || length != 0) ? DIRECTION_OUT : DIRECTION_NONE;
    // Checked before masking: a length of 0x1000000 is written into the CDB as 0, but send then
    // refuses the segment.
    m_segmentFits = offset <= MAX_FIELD_24 && length <= MAX_FIELD_24;
    ByteOrder::writeBigEndian24(m_cdb + 3, offset & MAX_FIELD_24);
    ByteOrder::writeBigEndian24(m_cdb + 6, length & MAX_FIELD_24);
}

bool SCSIWriteBuffer::send(SCSIDevice& device)
{
    if (!m_segmentFits)
        return false;
    // Points the request back at m_cdb in case an earlier prepare, such as readBuffer's, left it
    // on another CDB.
    m_request.cdb = m_cdb;
    m_request.cdbLength = sizeof m_cdb;
    return transfer(device);
}

bool SCSIWriteBuffer::sendWithRetry(SCSIDevice& device)
{
    unsigned unitAttentions = 0;
    std::uint32_t queueFull = 0;
    FixedSense sense = {};
    for (;;) {
        // Each attempt reads its own sense, not what an earlier attempt left.
        if (m_request.sense != nullptr)
            std::memset(m_request.sense, 0, m_request.senseLength);
        // The base send is named explicitly, so the retry loop never re-enters a subclass send and
        // its mode switch.
        if (SCSIWriteBuffer::send(device))
            return true;
        sense = readFixedSense(m_request.sense, m_request.senseLength);
        // Unit attention is tested first and retried without a pause; the queue-full test uses the
        // SCSI status, not the sense.
        if (sense.key == UNIT_ATTENTION) {
            ++unitAttentions;
            DebugLogPrintf("Unit Attention %d Retrying Command\n", static_cast<int>(unitAttentions));
        } else if (m_request.scsiStatus == TASK_SET_FULL) {
            ++queueFull;
            DebugLogPrintf("Queue Full %d Retrying Command\n", static_cast<int>(queueFull));
            // Pauses only on queue full, giving the target 50 ms before the next attempt.
            SleepMilliseconds(SEGMENT_PAUSE_MS);
        } else {
            break;
        }
        // The counters are separate, so up to 10 unit attentions mixed with up to 12000 queue-full
        // replies keep the loop going.
        if (unitAttentions > MAX_UNIT_ATTENTIONS || queueFull > MAX_QUEUE_FULL)
            break;
    }
    // Kept from the last failed attempt, including a failure that is not retried; a success leaves
    // the previous value.
    m_senseInformation = sense.information;
    return false;
}

FlashSESFirmware::FlashSESFirmware(const std::uint32_t& mode, const void* image, const std::uint32_t& imageLength,
                                   const std::uint32_t& chunkSize, const std::uint8_t& bufferId)
    : SCSIWriteBuffer(static_cast<std::uint8_t>(mode), image, imageLength, 0),
      m_firmware{mode, static_cast<const std::uint8_t*>(image), imageLength, chunkSize}
{
    // The base was built with buffer ID 0; the enclosure's buffer ID is set afterwards.
    m_cdb[2] = bufferId;
    m_senseInformation = 0;
}

bool FlashSESFirmware::send(SCSIDevice& device)
{
    // Switches on the full mode, so 0x107 and 0x10E take the S-record path while plain 7 and 14
    // are segmented.
    switch (m_firmware.mode) {
    case 0x05:
    case 0x0F:
        return sendWithRetry(device);
    case 0x01:
    case 0x07:
    case 0x0E:
        return sendSegments(device);
    case SRECORD_FLAG | 0x07:
    case SRECORD_FLAG | 0x0E:
        return sendSRecords(device);
    default:
        return false;
    }
}

bool FlashSESFirmware::sendSegments(SCSIDevice& device)
{
    auto piece = [&](const std::uint8_t* data, std::uint32_t length, std::uint32_t offset, bool wholeChunk) {
        setSegment(data, length, offset);
        bool sent;
        {
            // The lock covers one segment with all its retries; another holder may take it between
            // segments.
            Common::Synchronization::ScopedMutexLock<Common::Synchronization::ProcessMutex> held(&sm_flashMutex);
            sent = sendWithRetry(device);
        }
        // Only whole chunks are followed by the pause, so the shorter last piece returns at once.
        if (wholeChunk)
            SleepMilliseconds(SEGMENT_PAUSE_MS);
        return sent;
    };
    return sendInSegments(m_firmware, piece);
}

bool FlashSESFirmware::sendSRecords(SCSIDevice& device)
{
    const std::uint8_t* text = m_firmware.bytes;
    std::uint32_t length = m_firmware.length;
    if (text == nullptr)
        return false;
    bool sent = false;
    // A line end at the very start is skipped, and offsets count from the start of the text
    // including it.
    std::uint32_t offset = leadingLineEnd(text, length);
    while (offset < length) {
        SRecordBatch batch = nextSRecordBatch(text + offset, length - offset, SRECORD_BATCH);
        // A malformed batch fails at once, but any earlier batches have already been sent.
        if (batch.malformed)
            return false;
        if (batch.length > 0) {
            // The buffer offset is the character offset in the text; with a leading "\r\n", the
            // first batch goes at offset 2.
            setSegment(text + offset, batch.length, offset);
            if (!sendWithRetry(device))
                return false;
            sent = true;
        }
        if (batch.finished)
            break;
        offset += batch.length;
    }
    // False when no batch was sent, for example when the image holds only a line end or filler.
    return sent;
}

FlashPhysicalDriveFirmware::FlashPhysicalDriveFirmware(const std::uint32_t& mode, const void* image,
                                                       const std::uint32_t& imageLength,
                                                       const std::uint32_t& chunkSize, std::uint8_t bufferId)
    : SCSIWriteBuffer(static_cast<std::uint8_t>(mode), image, imageLength, bufferId),
      m_firmware{mode, static_cast<const std::uint8_t*>(image), imageLength, chunkSize}
{
}

bool FlashPhysicalDriveFirmware::send(SCSIDevice& device)
{
    switch (m_firmware.mode) {
    case 0x04:
    case 0x05:
    case 0x0F:
        // The request still holds what the constructor set: the whole image at offset 0.
        return SCSIWriteBuffer::send(device);
    case 0x01:
    case 0x06:
    case 0x07:
    case 0x0E: {
        // No lock, retry or pause here; the first failed piece ends the walk through
        // sendInSegments.
        auto piece = [&](const std::uint8_t* data, std::uint32_t length, std::uint32_t offset, bool) {
            setSegment(data, length, offset);
            return SCSIWriteBuffer::send(device);
        };
        return sendInSegments(m_firmware, piece);
    }
    default:
        return false;
    }
}
