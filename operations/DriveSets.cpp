/*
 * Builds and combines drive-set bitmaps sized to the controller's physical-device limit. A
 * controller above the regular limit gets one bit per device, rounded up to whole bytes, and its
 * set is read at an offset stored inside the reply. Any other controller gets a fixed 16-byte set
 * at a fixed place. The helpers below test, merge and subtract sets byte by byte.
 */
#include "operations/DriveSets.h"

#include <algorithm>
#include <cstring>

namespace Operations {

namespace {

const std::uint32_t BIG_FORM_BYTES = 16;

bool extended(BMICDevice& transport)
{
    return transport.getMaxPhysicalDevices() > BMICDevice::REGULAR_MAX_PHYSICAL_DEVICES;
}

} // namespace

PhysicalDriveMap emptyDriveSet(BMICDevice& transport)
{
    const std::uint32_t count = transport.getMaxPhysicalDevices();
    // Example: an extended controller with a limit of 1020 gets (1020 + 7) / 8 = 128 bytes.
    return PhysicalDriveMap(extended(transport) ? (count + 7) / 8 : BIG_FORM_BYTES);
}

PhysicalDriveMap readDriveSet(const void* replyData, std::size_t held, const DriveSetPlace& place,
                              BMICDevice& transport)
{
    PhysicalDriveMap set = emptyDriveSet(transport);
    const auto* reply = static_cast<const unsigned char*>(replyData);
    if (reply == nullptr)
        return set;
    std::size_t source = place.bigForm;
    if (extended(transport)) {
        // The two-byte offset field must lie wholly inside the reply. Because held is checked to
        // be at least 2 first, held - 2 cannot wrap.
        if (held < 2 || place.extendedOffsetField > held - 2)
            return set;
        // The offset is little-endian: bytes 0x20 and 0x01 give source 0x0120 = 288.
        source = reply[place.extendedOffsetField] | static_cast<std::size_t>(reply[place.extendedOffsetField + 1]) << 8;
    }
    if (source >= held)
        return set;
    // Copies no more than the set's length and never reads past held, so a short reply leaves the
    // set's remaining bytes untouched.
    std::memcpy(set.data(), reply + source, std::min<std::size_t>(set.getLength(), held - source));
    return set;
}

bool holdsAnyDrive(const DriveMap& set)
{
    for (std::uint32_t i = 0; i < set.getLength(); ++i)
        if (set.data()[i] != 0)
            return true;
    return false;
}

void addDrives(DriveMap& set, const DriveMap& other)
{
    // Only the bytes both sets have are combined; bytes of set beyond other's length stay as they
    // are.
    const std::uint32_t bytes = std::min(set.getLength(), other.getLength());
    for (std::uint32_t i = 0; i < bytes; ++i)
        set.data()[i] |= other.data()[i];
}

void removeDrives(DriveMap& set, const DriveMap& other)
{
    // As in addDrives, only the shared bytes change. Each byte keeps the bits that other does not
    // have set.
    const std::uint32_t bytes = std::min(set.getLength(), other.getLength());
    for (std::uint32_t i = 0; i < bytes; ++i)
        set.data()[i] = static_cast<unsigned char>(set.data()[i] & ~other.data()[i]);
}

} // namespace Operations
