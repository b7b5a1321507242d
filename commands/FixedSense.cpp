/*
 * Reads the sense key, ASC and ASCQ from fixed-format sense data through byteAt, which gives 0 for
 * a null buffer or for an offset that the length does not cover.
 */
#include "commands/FixedSense.h"

#include "structures/BufferBounds.h"

namespace {

const std::uint32_t SENSE_KEY_BYTE = 2;
const std::uint32_t ASC_BYTE = 12;
const std::uint32_t ASCQ_BYTE = 13;

std::uint8_t byteAt(const void* sense, std::uint32_t length, std::uint32_t offset)
{
    if (sense == nullptr || !bufferHolds(length, offset, 1))
        return 0;
    return static_cast<const std::uint8_t*>(sense)[offset];
}

} // namespace

FixedSense FixedSense::read(const void* sense, std::uint32_t length)
{
    FixedSense fields;
    fields.senseKey = byteAt(sense, length, SENSE_KEY_BYTE) & 0x0F;
    fields.asc = byteAt(sense, length, ASC_BYTE);
    fields.ascq = byteAt(sense, length, ASCQ_BYTE);
    return fields;
}

bool FixedSense::holdsKeyAndAsc(const void* sense, std::uint32_t length)
{
    // Checking byte 12 alone is enough, because a buffer that holds byte 12 also holds byte 2.
    return sense != nullptr && bufferHolds(length, ASC_BYTE, 1);
}
