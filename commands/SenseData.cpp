/*
 * Reads fixed-format sense fields, each bounded by the length held. It packs them together with a
 * request's out fields into one CompletionStatus.
 */
#include "commands/SenseData.h"

namespace {

std::uint8_t heldByte(const std::uint8_t* bytes, std::uint32_t length, std::uint32_t offset)
{
    // The bounds check makes a short or empty buffer read as zeros instead of past its end.
    return offset < length ? bytes[offset] : 0;
}

} // namespace

FixedSense readFixedSense(const void* sense, std::uint32_t length)
{
    FixedSense fields = {};
    // A null buffer yields every field 0.
    if (sense == nullptr)
        return fields;
    const std::uint8_t* bytes = static_cast<const std::uint8_t*>(sense);
    fields.key = heldByte(bytes, length, 2) & 0x0F;
    // Shifts bytes 3 to 6 in most significant first; for example, 00 00 12 34 gives 0x1234.
    for (std::uint32_t i = 3; i <= 6; ++i)
        fields.information = (fields.information << 8) | heldByte(bytes, length, i);
    fields.asc = heldByte(bytes, length, 12);
    fields.ascq = heldByte(bytes, length, 13);
    for (std::uint32_t i = 0; i < 3; ++i)
        fields.specific[i] = heldByte(bytes, length, 15 + i);
    return fields;
}

bool senseHoldsKeyAndAsc(const void* sense, std::uint32_t length)
{
    // A length of 13 or more holds byte 12 (ASC), and with it the key at byte 2. The ASCQ at byte
    // 13 is not required.
    return sense != nullptr && length > 12;
}

Interface::SysMod::Command::CompletionStatus readCompletion(bool delivered, std::uint32_t lowLevel,
                                                            std::uint16_t commandStatus, std::uint8_t scsiStatus,
                                                            const void* sense, std::uint32_t senseLength)
{
    Interface::SysMod::Command::CompletionStatus status;
    status.delivered = delivered;
    status.lowLevel = lowLevel;
    status.commandStatus = commandStatus;
    status.scsiStatus = scsiStatus;
    // Parsed from the sense pointer and length the send left, which may differ from those execute
    // supplied.
    const FixedSense fields = readFixedSense(sense, senseLength);
    status.senseKey = fields.key;
    status.asc = fields.asc;
    status.ascq = fields.ascq;
    for (unsigned i = 0; i < sizeof status.senseSpecific; ++i)
        status.senseSpecific[i] = fields.specific[i];
    return status;
}
