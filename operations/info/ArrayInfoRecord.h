#pragma once

#include "core/transports/Transports.h"
#include "common/List.h"
#include "common/Map.h"
#include "schema/Array.h"
#include "structures/DriveMap.h"

#include <cstdint>

// One array as array discovery builds it from the logical drives it reads, and the rule by
// which a logical drive joins an array found before or starts one of its own.
namespace Operations {

struct _ArrayInfo {
    _ArrayInfo();

    LogicalDriveMap logicalDrives;
    PhysicalDriveMap dataDrives;
    PhysicalDriveMap transientDataDrives; // of an original configuration, no longer data drives
    PhysicalDriveMap spareDrives;         // active spares included
    PhysicalDriveMap activeSpareDrives;
    PhysicalDriveMap failedDrives;
    Schema::Array::LogicalDriveList logicalDriveAddresses;
    int spareRebuildMode;
    unsigned char ioBypass;
};

typedef Common::list<_ArrayInfo> ArrayInfoList;
typedef Common::ListIterator<_ArrayInfo, _ArrayInfo&, _ArrayInfo*> ArrayInfoIterator;
// Logical drive number to the entry of its array, in ascending number.
typedef Common::map<unsigned short, ArrayInfoIterator> ArrayNumberIndex;

// The first array of the list that shares a data drive with the record takes the record's
// drives in (its I/O bypass flag stays set only when both are set, its spare rebuild mode
// turns roaming when the record's is); without one the record is appended. Returns the entry
// that holds the record's logical drive.
ArrayInfoIterator findOrAddArrayInfo(const _ArrayInfo& record, ArrayInfoList& arrays);

// A logical-drive map of the controller's width: 4 bytes up to 32 logical drives, else one bit
// per logical drive it supports.
LogicalDriveMap emptyLogicalDriveSet(BMICDevice& transport);

// Whether the sets have a drive in common; drives beyond the shorter set are in one set only.
bool shareDrives(const DriveMap& set, const DriveMap& other);

// How many drives the set holds, over its whole width.
std::uint32_t countDrives(const DriveMap& set);

} // namespace Operations
