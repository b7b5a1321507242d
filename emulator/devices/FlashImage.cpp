/*
 * Builds synthetic firmware images, writes them as S-record text, and checks and reassembles them
 * on the device side. makeImage lays out the header, a patterned payload and a CRC-32 trailer, and
 * readImage checks those same three things back. An Assembly collects downloaded pieces in
 * m_bytes. complete tells whether enough has arrived: either as many raw bytes as the header's
 * length field announces, or S-record text up to its termination record. take then validates the
 * result with readImage and empties the buffer. S-record text is decoded again on each complete or
 * take call, since nothing decoded is kept between calls.
 */
#include "emulator/devices/FlashImage.h"

#include "emulator/replies/ByteFields.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>

namespace Emu {
namespace Flash {

namespace {

const char MAGIC[] = "QVFW";
// The length field follows the 4-byte magic and the 8-byte version, so it starts at byte 12.
const size_t LENGTH_OFFSET = 12;
// No test image comes near it; an address beyond it is no image of ours.
const size_t MAX_IMAGE_BYTES = 64u << 20;

// zlib's CRC-32 with a starting value of 0; the length is narrowed to uInt for the call.
uint32_t crcOf(const uint8_t* bytes, size_t length)
{
    return static_cast<uint32_t>(crc32(0L, bytes, static_cast<uInt>(length)));
}

std::string hexByte(unsigned value)
{
    // Two hex digits plus the terminating NUL; masking keeps every value within two digits.
    char text[3];
    std::snprintf(text, sizeof text, "%02X", value & 0xFF);
    return text;
}

// One record: type, count, address of `addressBytes` bytes, data, checksum, CR LF.
std::string record(char type, uint32_t address, size_t addressBytes, const uint8_t* data, size_t length)
{
    // The count covers the address, the data and the checksum byte itself, e.g. a 4-byte address
    // with 32 data bytes gives 37, written "25".
    const unsigned count = static_cast<unsigned>(addressBytes + length + 1);
    unsigned sum = count;
    std::string text = std::string("S") + type + hexByte(count);
    // Address bytes go out most significant first, as i counts down from addressBytes - 1 to 0.
    for (size_t i = addressBytes; i-- > 0;) {
        const unsigned byte = (address >> (8 * i)) & 0xFF;
        sum += byte;
        text += hexByte(byte);
    }
    for (size_t i = 0; i < length; ++i) {
        sum += data[i];
        text += hexByte(data[i]);
    }
    // The checksum is the ones' complement of the low byte of the sum of the count, address and
    // data bytes; decodeSRecords checks it the same way.
    return text + hexByte(~sum & 0xFF) + "\r\n";
}

// Accepts either case and returns -1 for anything else, so callers can reject text that is not
// hexadecimal.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

std::vector<uint8_t> makeImage(const std::string& version, size_t length, uint8_t seed)
{
    // Lengths below header plus trailer are raised to that minimum, so the payload may be empty
    // but the image is never shorter than 20 bytes.
    if (length < HEADER_BYTES + TRAILER_BYTES)
        length = HEADER_BYTES + TRAILER_BYTES;
    std::vector<uint8_t> image(length, 0);
    std::memcpy(image.data(), MAGIC, 4);
    // A longer version is cut to VERSION_BYTES; a shorter one stays NUL-padded because the vector
    // starts zeroed.
    std::memcpy(image.data() + 4, version.data(), std::min(version.size(), VERSION_BYTES));
    Bytes::putLe(image, LENGTH_OFFSET, length, 4);
    // Payload byte i is the low byte of i * 7 + seed, e.g. byte 16 with seed 0 is 112.
    for (size_t i = HEADER_BYTES; i < length - TRAILER_BYTES; ++i)
        image[i] = static_cast<uint8_t>(i * 7 + seed);
    // The CRC covers every byte before the trailer, the length field included, so the length has
    // to be written first.
    Bytes::putLe(image, length - TRAILER_BYTES, crcOf(image.data(), length - TRAILER_BYTES), 4);
    return image;
}

std::string sRecordText(const std::vector<uint8_t>& image, size_t perRecord)
{
    // An S0 header record with a 2-byte address of 0 and the four magic bytes as its data.
    std::string text = record('0', 0, 2, reinterpret_cast<const uint8_t*>("QVFW"), 4);
    // S3 records with 32-bit addresses; the last holds whatever is left, e.g. a 100-byte image at
    // 32 per record gives records at 0, 32 and 64 and a 4-byte one at 96.
    for (size_t at = 0; at < image.size(); at += perRecord)
        text += record('3', static_cast<uint32_t>(at), 4, image.data() + at, std::min(perRecord, image.size() - at));
    // An S7 record with a zero start address ends the text.
    return text + record('7', 0, 4, nullptr, 0);
}

bool readImage(const std::vector<uint8_t>& bytes, std::string& version)
{
    // The length field must equal the size exactly, so both truncated and padded images fail.
    if (bytes.size() < HEADER_BYTES + TRAILER_BYTES || std::memcmp(bytes.data(), MAGIC, 4) != 0 ||
        Bytes::getLe(bytes, LENGTH_OFFSET, 4) != bytes.size())
        return false;
    const size_t body = bytes.size() - TRAILER_BYTES;
    if (Bytes::getLe(bytes, body, 4) != crcOf(bytes.data(), body))
        return false;
    const char* text = reinterpret_cast<const char*>(bytes.data() + 4);
    // The version stops at the first NUL or after 8 bytes, whichever comes first.
    version.assign(text, strnlen(text, VERSION_BYTES));
    return true;
}

bool Assembly::add(uint32_t offset, const std::vector<uint8_t>& piece)
{
    // After this clear the size is 0, so the continuity check below passes and the piece starts a
    // new image.
    if (offset == 0)
        m_bytes.clear();
    // A piece with any other offset must start exactly where the bytes held so far end; a mismatch
    // throws away everything collected.
    if (offset != m_bytes.size()) {
        m_bytes.clear();
        return false;
    }
    m_bytes.insert(m_bytes.end(), piece.begin(), piece.end());
    return true;
}

bool Assembly::complete() const
{
    // Text counts as complete only once a termination record has been parsed; any corrupt record
    // makes it incomplete.
    if (isSRecordText()) {
        std::vector<uint8_t> image;
        bool terminated = false;
        return decodeSRecords(image, terminated) && terminated;
    }
    // Raw bytes are complete once the header is in and at least the announced length has arrived;
    // surplus bytes still count as complete, and take then rejects them.
    return m_bytes.size() >= HEADER_BYTES && std::memcmp(m_bytes.data(), MAGIC, 4) == 0 &&
           m_bytes.size() >= Bytes::getLe(m_bytes, LENGTH_OFFSET, 4);
}

bool Assembly::take(std::string& version)
{
    std::vector<uint8_t> image;
    bool terminated = false;
    bool whole = false;
    if (!isSRecordText())
        whole = readImage(m_bytes, version);
    else
        whole = decodeSRecords(image, terminated) && terminated && readImage(image, version);
    // The buffer is emptied whether or not validation passed, so the next piece always starts
    // afresh.
    m_bytes.clear();
    return whole;
}

bool Assembly::isSRecordText() const
{
    size_t at = 0;
    // Leading CR and LF bytes are skipped, so text that begins with blank lines still counts; a
    // raw image begins with the magic's 'Q' and never matches.
    while (at < m_bytes.size() && (m_bytes[at] == '\r' || m_bytes[at] == '\n'))
        ++at;
    return at < m_bytes.size() && m_bytes[at] == 'S';
}

// Data records (S1, S2, S3) put their bytes at their addresses; S7, S8 and S9 end the text.
// A record that is not hexadecimal, whose count does not fit, or whose checksum is wrong makes
// the whole text corrupt.
bool Assembly::decodeSRecords(std::vector<uint8_t>& image, bool& terminated) const
{
    const std::string text(m_bytes.begin(), m_bytes.end());
    size_t at = 0;
    terminated = false;
    while (at < text.size() && !terminated) {
        if (text[at] == '\r' || text[at] == '\n') {
            ++at;
            continue;
        }
        // A record needs 'S', its type character and two count digits before its count can be
        // read.
        if (text[at] != 'S' || at + 4 > text.size())
            return false;
        const char type = text[at + 1];
        const int high = hexValue(text[at + 2]), low = hexValue(text[at + 3]);
        if (high < 0 || low < 0)
            return false;
        const size_t count = static_cast<size_t>(high * 16 + low);
        // The count is the number of byte pairs after the count itself, and all of them must be
        // present in the text.
        if (count < 1 || at + 4 + 2 * count > text.size())
            return false;
        std::vector<uint8_t> fields(count);
        unsigned sum = static_cast<unsigned>(count);
        for (size_t i = 0; i < count; ++i) {
            const int h = hexValue(text[at + 4 + 2 * i]), l = hexValue(text[at + 5 + 2 * i]);
            if (h < 0 || l < 0)
                return false;
            fields[i] = static_cast<uint8_t>(h * 16 + l);
            // The last field is the checksum, so it is left out of the sum it is compared against.
            if (i + 1 < count)
                sum += fields[i];
        }
        if (((~sum) & 0xFF) != fields[count - 1])
            return false;
        // Types 1 and 9 use 2-byte addresses and 2 and 8 use 3-byte ones; every other type, S0
        // included, is read with 4, so a count too small for that makes the record corrupt.
        const size_t addressBytes = type == '1' || type == '9' ? 2 : type == '2' || type == '8' ? 3 : 4;
        if (count < addressBytes + 1)
            return false;
        if (type == '1' || type == '2' || type == '3') {
            uint32_t address = 0;
            for (size_t i = 0; i < addressBytes; ++i)
                address = address << 8 | fields[i];
            const size_t length = count - addressBytes - 1;
            // Data reaching beyond MAX_IMAGE_BYTES makes the text corrupt rather than growing the
            // image.
            if (address + length > MAX_IMAGE_BYTES)
                return false;
            // Records may come in any order; gaps between them are zero-filled.
            if (image.size() < address + length)
                image.resize(address + length, 0);
            std::memcpy(image.data() + address, fields.data() + addressBytes, length);
        }
        // A termination record ends the loop, so anything after it is never parsed.
        terminated = type == '7' || type == '8' || type == '9';
        at += 4 + 2 * count;
    }
    return true;
}

} // namespace Flash
} // namespace Emu
