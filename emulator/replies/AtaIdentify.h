#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Emu {
namespace Ata {

struct Identity {
    std::string serial;           // 20 characters
    std::string firmware;         // 8
    std::string model;            // 40
    uint64_t sectors = 0;
    uint32_t logicalSectorSize = 512;
    uint32_t physicalSectorSize = 512;
    uint16_t rotationRate = 7200; // 1: a device that does not rotate
    uint64_t worldWideName = 0;
    // Sanitize: word 59 bits 12 (the feature set), 13 crypto scramble, 14 overwrite, 15 block erase.
    bool sanitize = false, cryptoScramble = false, overwrite = false, blockErase = false;
};

// The 512 bytes of IDENTIFY DEVICE, words least significant byte first. Text fields are in
// the device's order (two characters a word, the first in the high byte) unless `readable`:
// the order the kernel's identity request hands out after turning them around.
std::vector<uint8_t> identifyDevice(const Identity& identity, bool readable = false);

} // namespace Ata
} // namespace Emu
