#include "emulator/replies/AtaIdentify.h"

#include "emulator/replies/ByteFields.h"

namespace Emu {
namespace Ata {

namespace {

void word(std::vector<uint8_t>& data, unsigned index, uint16_t value)
{
    Bytes::putLe(data, 2 * index, value, 2);
}

// A text field of `words` words starting at word `first`, blank padded.
void textField(std::vector<uint8_t>& data, unsigned first, unsigned words, const std::string& text, bool readable)
{
    std::vector<uint8_t> chars(2 * words, ' ');
    Bytes::putText(chars, 0, chars.size(), text);
    for (unsigned i = 0; i < words; ++i) {
        data[2 * (first + i)] = readable ? chars[2 * i] : chars[2 * i + 1];
        data[2 * (first + i) + 1] = readable ? chars[2 * i + 1] : chars[2 * i];
    }
}

uint16_t sectorSizeWord(const Identity& id)
{
    uint16_t value = 0x4000;                        // the word is valid
    unsigned exponent = 0;
    while (id.logicalSectorSize != 0 && id.physicalSectorSize > id.logicalSectorSize << exponent && exponent < 15)
        ++exponent;
    if (exponent != 0)
        value |= 0x2000 | exponent;                 // several logical sectors a physical one
    if (id.logicalSectorSize > 512)
        value |= 0x1000;                            // logical sectors longer than 256 words
    return value;
}

} // namespace

std::vector<uint8_t> identifyDevice(const Identity& id, bool readable)
{
    std::vector<uint8_t> data(512, 0);
    word(data, 0, 0x0040);                          // fixed device
    textField(data, 10, 10, id.serial, readable);
    textField(data, 23, 4, id.firmware, readable);
    textField(data, 27, 20, id.model, readable);
    word(data, 47, 0x8010);
    word(data, 49, 0x0F00);                         // LBA, DMA, IORDY
    word(data, 51, 0x0200);                         // the obsolete PIO timing: mode 2
    word(data, 53, 0x0007);                         // words 54-58, 64-70 and 88 are valid
    word(data, 59, static_cast<uint16_t>((id.sanitize ? 0x1000 : 0) | (id.cryptoScramble ? 0x2000 : 0) |
                                         (id.overwrite ? 0x4000 : 0) | (id.blockErase ? 0x8000 : 0)));
    const uint64_t small = id.sectors > 0x0FFFFFFF ? 0x0FFFFFFF : id.sectors;
    word(data, 60, static_cast<uint16_t>(small));
    word(data, 61, static_cast<uint16_t>(small >> 16));
    word(data, 63, 0x0007);                         // multiword DMA modes 0-2, none selected
    word(data, 64, 0x0003);                         // advanced PIO modes 3 and 4
    for (unsigned cycle = 65; cycle <= 68; ++cycle)
        word(data, cycle, 120);                     // DMA and PIO cycle times, in nanoseconds
    word(data, 80, 0x07F0);                         // major versions up to the third command set
    word(data, 82, 0x7469);
    word(data, 83, 0x7C01 | 0x0400);                // 48-bit addresses
    word(data, 84, static_cast<uint16_t>(0x4163 | (id.worldWideName != 0 ? 0x0100 : 0)));
    word(data, 85, 0x7469);
    word(data, 86, 0xBC01 | 0x0400);
    word(data, 87, static_cast<uint16_t>(0x4163 | (id.worldWideName != 0 ? 0x0100 : 0)));
    word(data, 88, 0x407F);                         // Ultra DMA modes 0-6, mode 6 selected
    for (unsigned i = 0; i < 4; ++i)
        word(data, 100 + i, static_cast<uint16_t>(id.sectors >> (16 * i)));
    word(data, 106, sectorSizeWord(id));
    for (unsigned i = 0; i < 4; ++i)
        word(data, 108 + i, static_cast<uint16_t>(id.worldWideName >> (16 * (3 - i))));
    if (id.logicalSectorSize > 512) {
        word(data, 117, static_cast<uint16_t>(id.logicalSectorSize / 2));
        word(data, 118, static_cast<uint16_t>((id.logicalSectorSize / 2) >> 16));
    }
    word(data, 217, id.rotationRate);
    // Integrity word: the signature A5 and a checksum that makes all 512 bytes sum to 0.
    data[510] = 0xA5;
    uint8_t sum = 0;
    for (size_t i = 0; i < 511; ++i)
        sum = static_cast<uint8_t>(sum + data[i]);
    data[511] = static_cast<uint8_t>(-sum);
    return data;
}

} // namespace Ata
} // namespace Emu
