#pragma once

// A per-drive map copied out of a controller reply: a bitmap (drive i is bit i mod 8 of byte i / 8,
// least significant bit first) or an array of per-drive entries, indexed by physical or logical
// drive number. Copies are deep.

#include <cstdint>

#include "common/CopyPtr.h"

class DriveMap {
public:
    DriveMap();
    // A bitmap of `length` zero bytes.
    explicit DriveMap(std::uint32_t length);
    virtual ~DriveMap() = default;

    // How many drives the map covers.
    virtual std::uint32_t getEntryCount() const;

    // Replaces the buffer by `length` zero bytes.
    void reset();

    // Bitmap reading: drives beyond the map are not set.
    bool isSet(std::uint32_t drive) const;

    const unsigned char* data() const { return m_map.get(); }
    unsigned char* data() { return m_map.get(); }
    std::uint32_t getLength() const { return m_length; }
    // Where the form lies in the reply: its offset, or with a non-zero offset width the position of
    // the field that holds its offset.
    std::uint32_t getLocation() const { return m_location; }
    bool isScalar() const { return m_isScalar; }
    std::uint8_t getOffsetWidth() const { return m_offsetWidth; }

protected:
    Common::copy_ptr<unsigned char> m_map;
    std::uint32_t m_location;
    std::uint32_t m_length;
    bool m_isScalar;
    std::uint8_t m_offsetWidth;
};

class PhysicalDriveMap : public DriveMap {
public:
    using DriveMap::DriveMap;
};

class LogicalDriveMap : public DriveMap {
public:
    using DriveMap::DriveMap;
};
