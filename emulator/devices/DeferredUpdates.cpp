/*
 * Collects drive instruction scripts chunk by chunk for each drive, and checks a whole script's
 * header and checksums when it is queued. When applyAll runs, it replays the script's WRITE BUFFER
 * records against the drive. queue accepts a script only after receive has seen chunks 1 to count
 * in order, and status reports only a queued script.
 */
#include "emulator/devices/DeferredUpdates.h"

#include "emulator/devices/ControllerModel.h"
#include "emulator/devices/ScsiDevice.h"

#include <zlib.h>

namespace Emu {

namespace {

const uint32_t SIGNATURE = 0x436C4272;
const uint32_t FIXED = 204;
const uint32_t STATUS_AND_REQUEST = 156;
const uint32_t RECORD = 40;
const uint32_t QUEUE_VALUE = 2;

uint32_t le32(const std::vector<uint8_t>& b, size_t at)
{
    return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 | static_cast<uint32_t>(b[at + 2]) << 16 |
           static_cast<uint32_t>(b[at + 3]) << 24;
}

bool crcMatches(const std::vector<uint8_t>& b, size_t field, uint64_t offset, uint64_t length)
{
    // Offsets and lengths come from the script itself, so their sum is taken in 64 bits and
    // checked against the buffer before zlib's CRC-32 runs over the range.
    if (offset + length > b.size())
        return false;
    return le32(b, field) == static_cast<uint32_t>(crc32(0L, b.data() + offset, static_cast<uInt>(length)));
}

} // namespace

bool DeferredUpdates::receive(unsigned drive, unsigned count, unsigned index, const std::vector<uint8_t>& chunk)
{
    Script& script = m_scripts[drive];
    // Chunk 1 always starts a new script, dropping any earlier script for that drive, whether
    // queued or not.
    if (index == 1)
        script = Script();
    // With count 3, chunks must arrive as 1, 2 and 3, each carrying the same count. A repeated
    // chunk, or one that is not 32768 bytes long, erases the drive's entry altogether.
    if (count == 0 || chunk.size() != CHUNK_BYTES || index != script.received + 1 || (index > 1 && count != script.count)) {
        m_scripts.erase(drive);
        return false;
    }
    script.count = count;
    script.received = index;
    script.bytes.insert(script.bytes.end(), chunk.begin(), chunk.end());
    return true;
}

bool DeferredUpdates::wellFormed(const std::vector<uint8_t>& b)
{
    if (b.size() < FIXED || le32(b, 0) != SIGNATURE)
        return false;
    const uint64_t requestSize = le32(b, 28), dataOffset = le32(b, 36), dataSize = le32(b, 40);
    // The header holds four CRCs at offsets 8, 20, 32 and 44, each over its own range. The last
    // range, the data area, is checked only when its size is non-zero.
    return crcMatches(b, 8, 12, 36) && crcMatches(b, 20, 48, 44) && crcMatches(b, 32, 92, requestSize) &&
           (dataSize == 0 || crcMatches(b, 44, dataOffset, dataSize));
}

bool DeferredUpdates::queue(unsigned drive, uint32_t value)
{
    const auto found = m_scripts.find(drive);
    // Queueing needs the expected value and every announced chunk received.
    if (value != QUEUE_VALUE || found == m_scripts.end() || found->second.received != found->second.count ||
        !wellFormed(found->second.bytes))
        return false;
    found->second.queued = true;
    return true;
}

bool DeferredUpdates::queued(unsigned drive) const
{
    const auto found = m_scripts.find(drive);
    return found != m_scripts.end() && found->second.queued;
}

std::vector<uint8_t> DeferredUpdates::status(unsigned drive) const
{
    if (!queued(drive))
        return {};
    const std::vector<uint8_t>& b = m_scripts.at(drive).bytes;
    // Returns bytes 48 to 203. Only a queued script gets here, and it passed wellFormed's check of
    // at least 204 bytes, so the slice stays in range.
    return std::vector<uint8_t>(b.begin() + 48, b.begin() + 48 + STATUS_AND_REQUEST);
}

// The WRITE BUFFER instructions in order, each with its slice of the data area; the drive's
// firmware download takes them as it would from the controller.
void DeferredUpdates::apply(const std::vector<uint8_t>& b, ScsiDevice& drive)
{
    const uint64_t count = le32(b, 92 + 104), dataOffset = le32(b, 36);
    // Records of 40 bytes follow the 204-byte fixed part, and their count is read at offset 196.
    // The loop stops early when a record would run past the end of the script.
    for (uint64_t i = 0; i < count && FIXED + (i + 1) * RECORD <= b.size(); ++i) {
        const size_t at = FIXED + i * RECORD;
        const uint8_t cdbLength = b[at + 23];
        // Records not marked 'S', or whose CDB is empty, longer than 16 bytes or not WRITE BUFFER,
        // are skipped. A data slice out of range, or a command the drive rejects, ends the whole
        // script.
        if (b[at] != 'S' || cdbLength == 0 || cdbLength > 16 || b[at + 24] != 0x3B)
            continue;
        const uint64_t offset = dataOffset + le32(b, at + 8), length = le32(b, at + 12);
        if (offset + length > b.size())
            return;
        ScsiRequest request;
        request.carrier = "deferred";
        request.cdb.assign(b.begin() + at + 24, b.begin() + at + 24 + cdbLength);
        request.transfer = length != 0 ? Transfer::Out : Transfer::None;
        request.dataOut.assign(b.begin() + offset, b.begin() + offset + length);
        ScsiReply reply;
        if (!drive.scsi(request, reply) || reply.status != 0)
            return;
    }
}

void DeferredUpdates::applyAll(const ControllerModel& model)
{
    for (const auto& entry : m_scripts) {
        const PhysicalDevice* device = model.device(entry.first);
        if (entry.second.queued && device != nullptr && device->scsi)
            apply(entry.second.bytes, *device->scsi);
    }
    // Every script is forgotten, including ones never queued or never completed.
    m_scripts.clear();
}

} // namespace Emu
