/*
 * Sizes and reads a drive map held as raw bytes; the default map has no bytes and covers no
 * drives.
 */
#include "structures/DriveMap.h"

DriveMap::DriveMap() : DriveMap(0) {}

DriveMap::DriveMap(std::uint32_t length)
    : m_map(length), m_location(0), m_length(length), m_isScalar(false), m_offsetWidth(0)
{
}

std::uint32_t DriveMap::getEntryCount() const
{
    return m_length * 8;
}

void DriveMap::reset()
{
    m_map = Common::copy_ptr<unsigned char>(m_length);
}

bool DriveMap::isSet(std::uint32_t drive) const
{
    // Drive 10 is bit 2 of byte 1.
    return drive / 8 < m_length && (m_map.get()[drive / 8] >> (drive % 8)) & 1;
}
