#pragma once

#include "core/transports/Transports.h"
#include "structures/DriveMap.h"

#include <cstddef>
#include <cstdint>

// Drive sets of discovery: bitmaps of drive numbers (drive n is bit n mod 8 of byte n / 8)
// copied out of controller replies and merged.
namespace Operations {

// Where one drive set lies in a reply: its 16-byte form, and the little-endian 16-bit field
// holding the offset of its extended form from the start of the reply.
struct DriveSetPlace {
    std::uint32_t bigForm;
    std::uint32_t extendedOffsetField;
};

// An empty set for the controller: (count + 7) / 8 bytes when the controller supports more
// than 128 physical devices, else 16.
PhysicalDriveMap emptyDriveSet(BMICDevice& transport);

// The set a reply of `held` bytes carries: the extended form above 128 physical devices, else
// the 16-byte form. Only the bytes the reply holds are copied; the rest of the set stays clear.
PhysicalDriveMap readDriveSet(const void* reply, std::size_t held, const DriveSetPlace& place,
                              BMICDevice& transport);

// Adds (ORs) or removes the drives of `other`, over the bytes both sets have.
void addDrives(DriveMap& set, const DriveMap& other);
void removeDrives(DriveMap& set, const DriveMap& other);

// Whether any bit of the set is set.
bool holdsAnyDrive(const DriveMap& set);

// Every drive number the set can hold: its capacity, which may exceed 65535.
inline std::uint32_t driveCapacity(const DriveMap& set)
{
    return set.getLength() * 8u;
}

} // namespace Operations
