#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The synthetic firmware images that tests flash into emulated devices, and how a device puts
// one together again from the pieces a download brings. Never real firmware.
//
// An image: "QVFW", the version text (8 bytes, NUL-padded), the whole image's length (32 bits,
// little-endian), the payload, and the CRC-32 of everything before it (32 bits, little-endian).
namespace Emu {
namespace Flash {

const size_t HEADER_BYTES = 16;
const size_t TRAILER_BYTES = 4;
const size_t VERSION_BYTES = 8;

// An image of exactly `length` bytes (at least the header and trailer) whose payload is a pattern
// of the seed.
std::vector<uint8_t> makeImage(const std::string& version, size_t length, uint8_t seed = 0);
// The same image written as S-record text: a header record, data records of `perRecord` bytes
// at their addresses, and a termination record, each line ended by CR LF.
std::string sRecordText(const std::vector<uint8_t>& image, size_t perRecord = 32);

// The version of a whole, well-formed image; false when the magic, the length or the checksum
// does not hold.
bool readImage(const std::vector<uint8_t>& bytes, std::string& version);

// An image as a device collects it: pieces at offsets, in order from 0 and without gaps, or
// S-record text that ends with its termination record.
class Assembly {
public:
    // False for a piece that does not continue the pieces before it (the assembly starts over
    // then); a piece at offset 0 always starts a new image.
    bool add(uint32_t offset, const std::vector<uint8_t>& piece);
    // Whether the pieces so far make up the whole image its header (or termination record)
    // announces.
    bool complete() const;
    bool empty() const { return m_bytes.empty(); }
    // The version of the whole image collected; false when it is short, too long or corrupt.
    // Either way the assembly starts over.
    bool take(std::string& version);
    void clear() { m_bytes.clear(); }

private:
    bool isSRecordText() const;
    bool decodeSRecords(std::vector<uint8_t>& image, bool& terminated) const;

    std::vector<uint8_t> m_bytes;
};

} // namespace Flash
} // namespace Emu
