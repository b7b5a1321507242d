/*
 * Turns addresses, packed dates and version fields into text, and parses dotted IPv4 addresses.
 * ParseIPv4 reads each field through ScanDecimalField, which moves the shared position only when
 * it succeeds, and it checks ranges only after all fields are stored.
 */
#include "common/TextFormat.h"

#include <cstdio>
#include <cstring>

#include "common/StringUtils.h"

namespace {

// Values above this cannot come out in range; the clamp keeps the arithmetic
// defined for arbitrarily long digit runs.
const long long kFieldClamp = 1LL << 40;

// One "%d" conversion: white space, an optional sign, at least one digit.
bool ScanDecimalField(const std::string& text, std::string::size_type& pos, long long& value)
{
    std::string::size_type i = pos;
    while (i < text.size() && IsWhiteSpace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i >= text.size() || text[i] < '0' || text[i] > '9')
        return false;
    long long magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        magnitude = magnitude * 10 + (text[i] - '0');
        // Clamping after each digit keeps magnitude at or below 2^40*10+9, well inside long long;
        // "99999999999999" ends at 2^40 and then fails the 0..255 check.
        if (magnitude > kFieldClamp)
            magnitude = kFieldClamp;
    }
    value = negative ? -magnitude : magnitude;
    pos = i;
    return true;
}

std::string TwoDigits(unsigned value)
{
    // 7 gives "07"; values from 10 up are written in full, so 123 stays three digits.
    return (value <= 9 ? "0" : "") + std::to_string(value);
}

} // namespace

std::string FormatIPv4(const unsigned char (&address)[4])
{
    char text[16];
    std::snprintf(text, sizeof text, "%d.%d.%d.%d", address[0], address[1], address[2], address[3]);
    return text;
}

std::string FormatIPv4(std::uint32_t address)
{
    unsigned char bytes[4];
    std::memcpy(bytes, &address, sizeof bytes);
    return FormatIPv4(bytes);
}

bool ParseIPv4(unsigned char (&address)[4], const std::string& text)
{
    long long fields[4] = {0, 0, 0, 0};
    int read = 0;
    std::string::size_type pos = 0;
    while (read < 4 && ScanDecimalField(text, pos, fields[read])) {
        ++read;
        if (read < 4) {
            if (pos >= text.size() || text[pos] != '.')
                break;
            ++pos;
        }
    }
    bool valid = read == 4;
    for (int i = 0; i < 4; ++i) {
        // Every field is stored even when it is out of range: 256 gives 0 and -1 gives 255.
        address[i] = static_cast<unsigned char>(fields[i]);
        valid = valid && fields[i] >= 0 && fields[i] <= 255;
    }
    return valid;
}

std::string FormatMAC(const unsigned char (&address)[6])
{
    // Six two-digit pairs and five colons make 17 characters plus the terminator.
    char text[18];
    std::snprintf(text, sizeof text, "%02X:%02X:%02X:%02X:%02X:%02X",
                  address[0], address[1], address[2], address[3], address[4], address[5]);
    return text;
}

std::string PackedDateToText(const unsigned char (&date)[4])
{
    // Byte 0 is the high byte of the year: bytes 0x01 and 0x02 give 258.
    const unsigned year = (static_cast<unsigned>(date[0]) << 8) | date[1];
    return std::to_string(year) + "-" + TwoDigits(date[2]) + "-" + TwoDigits(date[3]);
}

std::string PackedDateToText(std::uint32_t date)
{
    // Most significant byte first, whatever the host's byte order.
    const unsigned char bytes[4] = {
        static_cast<unsigned char>(date >> 24), static_cast<unsigned char>(date >> 16),
        static_cast<unsigned char>(date >> 8), static_cast<unsigned char>(date)};
    return PackedDateToText(bytes);
}

std::string VersionDigitsText(const void* field, std::uint16_t length)
{
    std::string digits;
    if (field == nullptr)
        return digits;
    const char* bytes = static_cast<const char*>(field);
    // Every byte up to length is scanned, NULs included; only '0' to '9' and '.' are kept.
    for (std::uint16_t i = 0; i < length; ++i) {
        if ((bytes[i] >= '0' && bytes[i] <= '9') || bytes[i] == '.')
            digits += bytes[i];
    }
    return digits;
}

std::uint8_t RoundToMultipleOf5(const std::uint8_t& value)
{
    const unsigned remainder = value % 5u;
    // Remainders 0 to 2 round down and 3 to 4 round up: 7 gives 5, 8 gives 10, and 254 gives 255,
    // which cannot overflow because 255 is a multiple of 5.
    if (remainder <= 2)
        return static_cast<std::uint8_t>(value - remainder);
    return static_cast<std::uint8_t>(value + (5u - remainder));
}

std::ptrdiff_t IndexOfString(const char* const* first, const char* const* last, const char* text)
{
    for (const char* const* entry = first; entry != last; ++entry) {
        // A null entry or null text never matches, not even another null.
        if (*entry != nullptr && text != nullptr && std::strcmp(*entry, text) == 0)
            return entry - first;
    }
    return last - first;
}

std::string GetApplicationName()
{
    return "application.exe";
}
