/*
 * Builds CHECK CONDITION sense data in fixed and descriptor formats, and packs an ATA task file
 * into either one for ATA PASS-THROUGH replies. The ATA builders share ataKey for the sense key
 * and the fixed ASC/ASCQ pair 00/1D, then lay the same registers out differently: the descriptor
 * form keeps all 48 LBA bits, while the fixed form keeps the low 24 and flags whether the higher
 * bytes or COUNT 15:8 are non-zero.
 */
#include "emulator/replies/Sense.h"

#include "emulator/replies/ByteFields.h"

namespace Emu {
namespace Sense {

namespace {

const uint8_t RECOVERED_ERROR = 0x01;
const uint8_t ABORTED_COMMAND = 0x0B;
const uint8_t ATA_INFORMATION_AVAILABLE = 0x1D;

uint8_t ataKey(const AtaRegisters& r)
{
    // Status bit 0 is ERR: set gives ABORTED COMMAND, clear gives RECOVERED ERROR.
    return (r.status & 0x01) != 0 ? ABORTED_COMMAND : RECOVERED_ERROR;
}

} // namespace

std::vector<uint8_t> fixed(uint8_t key, uint8_t asc, uint8_t ascq, const std::optional<uint32_t>& information)
{
    std::vector<uint8_t> sense(18, 0);
    // 0xF0 is 0x70 with the VALID bit, set only when an INFORMATION value is given.
    sense[0] = information ? 0xF0 : 0x70;
    sense[2] = key & 0x0F;
    if (information)
        Bytes::putBe(sense, 3, *information, 4);
    // An additional length of 10 makes the whole sense 18 bytes.
    sense[7] = 10;
    sense[12] = asc;
    sense[13] = ascq;
    return sense;
}

std::vector<uint8_t> fixedWithProgress(uint8_t key, uint8_t asc, uint8_t ascq, uint16_t progress)
{
    std::vector<uint8_t> sense = fixed(key, asc, ascq);
    sense[15] = 0x80;
    // Progress counts out of 65536, so 0x8000 means half done.
    Bytes::putBe(sense, 16, progress, 2);
    return sense;
}

std::vector<uint8_t> descriptor(uint8_t key, uint8_t asc, uint8_t ascq, const std::vector<std::vector<uint8_t>>& descriptors)
{
    std::vector<uint8_t> sense(8, 0);
    sense[0] = 0x72;
    sense[1] = key & 0x0F;
    sense[2] = asc;
    sense[3] = ascq;
    for (const auto& d : descriptors)
        sense.insert(sense.end(), d.begin(), d.end());
    // The additional length counts the descriptors appended from byte 8 and is cast to one byte.
    sense[7] = static_cast<uint8_t>(sense.size() - 8);
    return sense;
}

std::vector<uint8_t> informationDescriptor(uint64_t information)
{
    std::vector<uint8_t> d(12, 0);
    d[0] = 0x00;
    d[1] = 0x0A;
    d[2] = 0x80;                                    // VALID
    Bytes::putBe(d, 4, information, 8);
    return d;
}

std::vector<uint8_t> ataReturnDescriptor(const AtaRegisters& r)
{
    std::vector<uint8_t> d(14, 0);
    d[0] = 0x09;
    d[1] = 0x0C;
    // Bit 0 of byte 2 marks the 48-bit form of the registers.
    d[2] = r.extend ? 0x01 : 0x00;
    d[3] = r.error;
    d[4] = static_cast<uint8_t>(r.count >> 8);
    d[5] = static_cast<uint8_t>(r.count);
    // The LBA bytes interleave high and low halves: an LBA of 0x123456 puts 0x56 at byte 7, 0x34
    // at byte 9 and 0x12 at byte 11, with bytes 6, 8 and 10 zero.
    d[6] = static_cast<uint8_t>(r.lba >> 24);
    d[7] = static_cast<uint8_t>(r.lba);
    d[8] = static_cast<uint8_t>(r.lba >> 32);
    d[9] = static_cast<uint8_t>(r.lba >> 8);
    d[10] = static_cast<uint8_t>(r.lba >> 40);
    d[11] = static_cast<uint8_t>(r.lba >> 16);
    d[12] = r.device;
    d[13] = r.status;
    return d;
}

std::vector<uint8_t> ataDescriptorSense(const AtaRegisters& registers)
{
    return descriptor(ataKey(registers), 0x00, ATA_INFORMATION_AVAILABLE, {ataReturnDescriptor(registers)});
}

std::vector<uint8_t> ataFixedSense(const AtaRegisters& r)
{
    std::vector<uint8_t> sense = fixed(ataKey(r), 0x00, ATA_INFORMATION_AVAILABLE);
    // No INFORMATION value was passed to fixed, so bytes 3 to 6 are free to hold the registers.
    sense[3] = r.error;
    sense[4] = r.status;
    sense[5] = r.device;
    sense[6] = static_cast<uint8_t>(r.count);
    // Bit 7 marks the 48-bit form, bit 6 a non-zero COUNT 15:8, and bit 5 a non-zero LBA at or
    // above bit 24, the parts that fixed format has no room for.
    sense[8] = static_cast<uint8_t>((r.extend ? 0x80 : 0) | ((r.count >> 8) != 0 ? 0x40 : 0) |
                                    ((r.lba >> 24) != 0 ? 0x20 : 0));
    sense[9] = static_cast<uint8_t>(r.lba);
    sense[10] = static_cast<uint8_t>(r.lba >> 8);
    sense[11] = static_cast<uint8_t>(r.lba >> 16);
    return sense;
}

} // namespace Sense
} // namespace Emu
