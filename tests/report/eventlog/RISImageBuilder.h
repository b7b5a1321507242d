#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "report/eventlog/EventRecord.h"
#include "report/eventlog/RISImageLayout.h"

namespace EventLogTest {

typedef YLMSDL_PRIVATE::EventRecord TestEvent;

inline void putBigEndian16(std::string& bytes, std::size_t offset, std::uint16_t value)
{
    bytes[offset] = static_cast<char>(value >> 8);
    bytes[offset + 1] = static_cast<char>(value);
}

inline void putBigEndian32(std::string& bytes, std::size_t offset, std::uint32_t value)
{
    putBigEndian16(bytes, offset, static_cast<std::uint16_t>(value >> 16));
    putBigEndian16(bytes, offset + 2, static_cast<std::uint16_t>(value));
}

// A reserved-information area image as a controller lays it out.
class RISImageBuilder {
public:
    RISImageBuilder() : m_image(YLMSDL_PRIVATE::RISImageSize, '\0') {}

    // Up to 16 bytes at the serial-number field; the rest stays NUL.
    RISImageBuilder& serial(const std::string& text)
    {
        m_image.replace(YLMSDL_PRIVATE::RISSerialNumberOffset, text.size(), text);
        return *this;
    }

    RISImageBuilder& ring(std::uint16_t count, std::uint16_t start)
    {
        putBigEndian16(m_image, YLMSDL_PRIVATE::RISEventCountOffset, count);
        putBigEndian16(m_image, YLMSDL_PRIVATE::RISEventStartOffset, start);
        return *this;
    }

    RISImageBuilder& event(unsigned slot, const TestEvent& event)
    {
        const std::size_t at = YLMSDL_PRIVATE::RISEventRingOffset + slot * YLMSDL_PRIVATE::RISEventRecordSize;
        putBigEndian16(m_image, at, event.eventClass);
        putBigEndian16(m_image, at + 2, event.subclass);
        putBigEndian16(m_image, at + 4, event.detail);
        for (unsigned i = 0; i < 5; ++i)
            putBigEndian32(m_image, at + 8 + 4 * i, event.words[i]);
        putBigEndian32(m_image, at + 28, event.date);
        putBigEndian32(m_image, at + 32, event.time);
        return *this;
    }

    RISImageBuilder& set(std::size_t offset, unsigned char value)
    {
        m_image[offset] = static_cast<char>(value);
        return *this;
    }

    const std::string& bytes() const { return m_image; }
    const unsigned char* data() const { return reinterpret_cast<const unsigned char*>(m_image.data()); }

    // The first `length` bytes as the text report shows a buffer: lower-case digit
    // pairs joined by single blanks.
    std::string hexDump(std::size_t length) const
    {
        std::string text;
        for (std::size_t i = 0; i < length; ++i) {
            char pair[4];
            std::snprintf(pair, sizeof pair, i == 0 ? "%02x" : " %02x", static_cast<unsigned char>(m_image[i]));
            text += pair;
        }
        return text;
    }

private:
    std::string m_image;
};

// A "RIS Hex Dump" pair of the text report holding the image's first `length`
// bytes, wrapped as the report wraps it: forty bytes a line.
inline std::string hexDumpPair(const RISImageBuilder& image, std::size_t length)
{
    const std::string dump = image.hexDump(length);
    std::string lines = "   RIS Hex Dump" + std::string(25, ' ') + dump.substr(0, 119) + "\r\n";
    for (std::size_t at = 120; at < dump.size(); at += 120)
        lines += std::string(40, ' ') + dump.substr(at, 119) + "\r\n";
    return lines;
}

// Year, month and day packed as the record's date word.
inline std::uint32_t packedDate(unsigned year, unsigned month, unsigned day)
{
    return (year << 16) | (month << 8) | day;
}

}  // namespace EventLogTest
