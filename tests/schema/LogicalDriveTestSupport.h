/*
 * Builds test devices for the logical drive tests: drive bit maps, arrays, controllers, parity and
 * mirror groups, remote volumes, and attributes of any value type. Each new... function returns a
 * raw pointer that callers hand to make or add.
 */
#pragma once

#include <initializer_list>
#include <string>

#include "core/Attribute.h"
#include "core/AttributeValue.h"
#include "schema/Array.h"
#include "schema/ArrayController.h"
#include "schema/DiskExtent.h"
#include "schema/LogicalDrive.h"
#include "schema/MirrorGroup.h"
#include "schema/ParityGroup.h"
#include "schema/RemoteVolume.h"
#include "schema/StorageVolume.h"
#include "schema/vocabulary/ArrayNames.h"
#include "schema/vocabulary/DiskExtentNames.h"
#include "schema/vocabulary/DriveGroupNames.h"
#include "schema/vocabulary/LogicalDriveNames.h"
#include "schema/vocabulary/RemoteVolumeNames.h"
#include "schema/vocabulary/StorageVolumeNames.h"
#include "structures/DriveMap.h"
#include "tests/schema/KindTestSupport.h"

namespace SchemaTest {

// A map of the given length in bytes with the given numbers set.
template <class Map>
Map driveMap(unsigned int length, std::initializer_list<unsigned int> numbers)
{
    // Sets bit number % 8 of byte number / 8: numbers 1 and 5 give 0x22 in byte 0.
    Map map(length);
    for (unsigned int number : numbers)
        map.data()[number / 8] = static_cast<unsigned char>(map.data()[number / 8] | 1u << (number % 8));
    return map;
}

// 16 bytes by default, room for drive numbers 0 to 127; logical maps default to 4 bytes, numbers 0
// to 31.
inline PhysicalDriveMap drives(std::initializer_list<unsigned int> numbers, unsigned int length = 16)
{
    return driveMap<PhysicalDriveMap>(length, numbers);
}

inline LogicalDriveMap logicalDrives(std::initializer_list<unsigned int> numbers, unsigned int length = 4)
{
    return driveMap<LogicalDriveMap>(length, numbers);
}

inline Schema::Array* newArray(unsigned short number, const PhysicalDriveMap& data,
                               const LogicalDriveMap& logical, std::uint32_t spareRebuildMode = 0)
{
    // The four other physical maps are empty, the logical drive list is empty, and the last flag
    // is false; only the number, the two maps and the spare rebuild mode vary.
    return new Schema::Array(number, logical, data, drives({}), drives({}), drives({}), drives({}),
                             Schema::Array::LogicalDriveList(), spareRebuildMode, false);
}

inline Schema::ArrayController* newController(const std::string& identifier, unsigned short maxPhysical = 128)
{
    // maxPhysical defaults to 128; at 256 the extended addressing rule reads the extended drive
    // map instead.
    return new Schema::ArrayController("ac-record", 0, 32, maxPhysical, identifier);
}

template <class Group>
Group* newGroup(unsigned char number, std::initializer_list<unsigned short> members)
{
    Schema::DataDriveList list;
    for (unsigned short member : members)
        list.push_back(member);
    return new Group(number, list);
}

inline Schema::ParityGroup* newParityGroup(unsigned char number, std::initializer_list<unsigned short> members)
{
    return newGroup<Schema::ParityGroup>(number, members);
}

inline Schema::MirrorGroup* newMirrorGroup(unsigned char number, std::initializer_list<unsigned short> members)
{
    return newGroup<Schema::MirrorGroup>(number, members);
}

inline Schema::RemoteVolume* newRemoteVolume(const char* identifier, const char* number)
{
    Schema::RemoteVolume* volume = new Schema::RemoteVolume();
    // A null identifier or number leaves that attribute unpublished.
    if (identifier)
        Schema::publishText(*volume, Interface::StorageMod::RemoteVolume::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER, identifier);
    if (number)
        Schema::publishText(*volume, Interface::StorageMod::RemoteVolume::ATTR_NAME_VOLUME_NUMBER, number);
    return volume;
}

template <class T>
void publishValue(Core::Device& device, const std::string& name, const T& value)
{
    // The attribute keeps T's own type, so a std::uint16_t and an unsigned int of the same value
    // are different attributes to readers such as maxStripeSize.
    device.SetAttribute(Core::Attribute(name, Core::AttributeValue(value)));
}

} // namespace SchemaTest
