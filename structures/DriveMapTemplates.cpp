/*
 * Implements the drive-map work shared by all templates. Read picks one form of a reply field from
 * the rule, the positions and the controller's maximum, then copies it out. Store zeroes the forms
 * not in use and writes the map back. A form that the reply does not fully hold leaves an empty
 * map.
 */
#include "structures/DriveMapTemplates.h"

#include <cstring>

#include "structures/BufferBounds.h"
#include "structures/ByteOrder.h"

namespace {

// The unsigned little-endian number of `width` bytes (1, 2, 4 or 8) at `at`.
std::uint64_t readLittleEndian(const unsigned char* at, std::size_t width)
{
    std::uint64_t value = 0;
    // Builds the value from the highest byte down: bytes 34 12 with width 2 give 0x1234.
    for (std::size_t i = width; i-- > 0;)
        value = value << 8 | at[i];
    return value;
}

bool isNumberWidth(std::size_t width)
{
    return width == 1 || width == 2 || width == 4 || width == 8;
}

// The extended form's offset from the reply's offset field; false when the reply lacks the field.
bool extendedOffset(const DriveMapPositions& positions, const unsigned char* reply, std::size_t length,
                    std::uint64_t& offset)
{
    if (reply == nullptr || !isNumberWidth(positions.extendedFieldWidth) ||
        !bufferHolds(length, positions.extendedField, positions.extendedFieldWidth))
        return false;
    offset = readLittleEndian(reply + positions.extendedField, positions.extendedFieldWidth);
    return true;
}

void zero(unsigned char* reply, std::size_t length, std::uint64_t offset, std::uint64_t width)
{
    if (bufferHolds(length, offset, width))
        std::memset(reply + offset, 0, width);
}

} // namespace

std::uint32_t DriveMapAccessor::getEntryCount() const
{
    if (rule().bitmap)
        return m_length * 8;
    // An extended map counts entries by the extended width: 400 bytes of 2-byte entries cover 200
    // drives.
    const std::uint32_t width = m_offsetWidth != 0 ? rule().extendedWidth : rule().entryWidth;
    return width == 0 ? 0 : m_length / width;
}

void DriveMapAccessor::read(const void* replyData, std::size_t length, std::uint32_t deviceCount)
{
    const auto* reply = static_cast<const unsigned char*>(replyData);
    const DriveMapRule& kind = rule();
    const DriveMapPositions at = positions();
    // Emptying the map first means every early return below leaves an empty scalar map of length
    // 0.
    becomeEmpty();

    const std::uint32_t maximum = deviceCount;
    const std::uint32_t threshold = kind.physical ? 128 : 32;
    // Above the threshold the extended form is used, sized from the maximum: 200 physical drives
    // need 25 bitmap bytes or 400 bytes of 2-byte entries.
    if (kind.alwaysExtended || maximum > threshold) {
        m_location = at.extendedField;
        m_offsetWidth = static_cast<std::uint8_t>(at.extendedFieldWidth);
        m_isScalar = false;
        m_length = kind.bitmap ? (maximum + 7) / 8 : maximum * kind.extendedWidth;
    } else if (kind.formCount == 1) {
        // A field that has only the extended form yields an empty map when the maximum is within
        // the threshold.
        return;
    } else {
        // For a three-form field the normal position is the big form, so the small form is never
        // read.
        m_location = at.normalOffset;
        m_length = at.normalLength;
        m_isScalar = kind.scalarNormal;
        // Example: a 128-byte normal form with a maximum of 64 drives copies 64 bytes.
        if (kind.normalClampedToMaximum && maximum < m_length)
            m_length = maximum;
    }

    std::uint64_t source = m_location;
    // The extended form's real offset is read from the reply, while m_location keeps the position
    // of the field that holds it.
    if (m_offsetWidth != 0 && !extendedOffset(at, reply, length, source)) {
        becomeEmpty();
        return;
    }
    if (reply == nullptr || !bufferHolds(length, source, m_length)) {
        becomeEmpty();
        return;
    }
    m_map = Common::copy_ptr<unsigned char>(m_length);
    if (!m_isScalar)
        std::memcpy(m_map.get(), reply + source, m_length);
    else if (isNumberWidth(m_length)) {
        std::memcpy(m_map.get(), reply + source, m_length);
        convertPayloadNumber(m_map.get(), m_length);
    }
}

void DriveMapAccessor::clearUnused(void* replyData, std::size_t length) const
{
    auto* reply = static_cast<unsigned char*>(replyData);
    const DriveMapPositions at = positions();
    if (reply == nullptr)
        return;
    // For a two-form field, the normal form is zeroed only when the map uses the extended form.
    // For a three-form field, the small form is always zeroed and the big form only when the map
    // is extended.
    if (rule().formCount == 2 && m_offsetWidth != 0)
        zero(reply, length, at.normalOffset, at.normalLength);
    if (rule().formCount == 3) {
        zero(reply, length, at.smallOffset, at.smallLength);
        if (m_offsetWidth != 0)
            zero(reply, length, at.normalOffset, at.normalLength);
    }
}

void DriveMapAccessor::store(void* replyData, std::size_t length) const
{
    auto* reply = static_cast<unsigned char*>(replyData);
    if (reply == nullptr)
        return;
    clearUnused(reply, length);
    std::uint64_t offset = 0;
    // Writes at the offset held in the reply's field whenever that offset is non-zero; a map read
    // from a fixed form is also written at its own position.
    if (extendedOffset(positions(), reply, length, offset) && offset != 0)
        write(reply, length, offset);
    if (m_offsetWidth == 0)
        write(reply, length, m_location);
}

void DriveMapAccessor::becomeEmpty()
{
    m_map = Common::copy_ptr<unsigned char>(0u);
    m_location = 0;
    m_length = 0;
    m_isScalar = true;
    m_offsetWidth = 0;
}

void DriveMapAccessor::write(unsigned char* reply, std::size_t length, std::uint64_t at) const
{
    // An empty map writes nothing; a scalar is converted back to controller order after copying.
    if (m_length == 0 || !bufferHolds(length, at, m_length))
        return;
    if (!m_isScalar)
        std::memcpy(reply + at, m_map.get(), m_length);
    else if (isNumberWidth(m_length)) {
        std::memcpy(reply + at, m_map.get(), m_length);
        convertPayloadNumber(reply + at, m_length, 2);
    }
}
