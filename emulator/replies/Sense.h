#pragma once

#include <cstdint>
#include <optional>
#include <vector>

// Sense data of a CHECK CONDITION, in the primary command set's two formats, and the ATA
// registers an ATA PASS-THROUGH returns in them.
namespace Emu {
namespace Sense {

// Fixed format (response code 0x70): key at byte 2, INFORMATION at 3-6 when given, additional
// length 10 at 7, ASC and ASCQ at 12 and 13.
std::vector<uint8_t> fixed(uint8_t key, uint8_t asc, uint8_t ascq, const std::optional<uint32_t>& information = {});
// The same with a progress indication (sense-key specific bytes 15-17: SKSV, then the
// progress out of 65536, most significant byte first).
std::vector<uint8_t> fixedWithProgress(uint8_t key, uint8_t asc, uint8_t ascq, uint16_t progress);
// Descriptor format (response code 0x72): key, ASC and ASCQ at bytes 1-3, additional length
// at 7, the descriptors from byte 8.
std::vector<uint8_t> descriptor(uint8_t key, uint8_t asc, uint8_t ascq,
                                const std::vector<std::vector<uint8_t>>& descriptors = {});
// An INFORMATION descriptor (type 0) of the descriptor format.
std::vector<uint8_t> informationDescriptor(uint64_t information);

// The ATA task file as the device left it.
struct AtaRegisters {
    uint8_t error = 0;
    uint8_t status = 0x50;        // device ready, seek complete
    uint8_t device = 0;
    uint16_t count = 0;
    uint64_t lba = 0;             // 48 bits
    bool extend = true;
};
// The ATA status return descriptor (09 0C): in descriptor sense its bytes land at sense
// bytes 8-21, the registers at 11-21 (ERROR, COUNT 15:8, COUNT 7:0, LBA 31:24, 7:0, 39:32,
// 15:8, 47:40, 23:16, DEVICE, STATUS).
std::vector<uint8_t> ataReturnDescriptor(const AtaRegisters& registers);
// An ATA PASS-THROUGH's registers in descriptor sense: RECOVERED ERROR, ASC/ASCQ 00/1D (ATA
// pass-through information available), or ABORTED COMMAND when the device set ERR.
std::vector<uint8_t> ataDescriptorSense(const AtaRegisters& registers);
// The same in fixed sense: ERROR at 3, STATUS at 4, DEVICE at 5, COUNT 7:0 at 6, then flags
// at 8 and LBA 7:0, 15:8, 23:16 at 9-11.
std::vector<uint8_t> ataFixedSense(const AtaRegisters& registers);

} // namespace Sense
} // namespace Emu
